// `camdata show --recording`: the record a recorded camera gets from the
// library, printed as `camdata show MODEL` prints it; a model that no row
// answers to, and a recording that is refused, each said in one line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "ptpcam/recording/recording_samples.h"
#include "ptpcam/recording/recording_writer.h"
#include "temp_folder.h"

namespace {

using namespace camdata::ptpcam;
using namespace camdata::ptpcam::testing;

// camdata with `args`: its standard output, or its standard error with
// `errors`.
Finished Camdata(const std::vector<std::string> &args, bool errors = false)
{
    std::vector<std::string> argv = {CAMDATA_SERVE_COMMAND};
    argv.insert(argv.end(), args.begin(), args.end());
    return Finish(Spawn(argv, Environment(), errors));
}

// Provides just a folder for recordings; the one test that needs a camera starts and stops its
// server itself.
class ShowRecording : public ::testing::Test {
protected:
    std::string Path(const std::string &name) const { return (folder_.path / name).string(); }

    TempFolder folder_{"camdata-show"};
};

// Records a served camera, then checks that `show` on the recording prints two heading lines and a
// blank one, followed by exactly what `show` prints for the model's name.
TEST_F(ShowRecording, ShowsTheRecordOfTheRecordedModel)
{
    Child server;
    std::string port;
    std::string log;
    ASSERT_TRUE(StartServer({"--model", "Model K10"}, &server, &port, &log)) << log;
    // Covers the way out through a failed ASSERT; the normal way stops the server explicitly
    // below.
    const StopAtEnd stop_server{server};
    // Reads standard error, so that a failed recording explains itself in the ASSERT below.
    const Finished record = Camdata({"record", "--camera", "127.0.0.1:" + port, "--probe", "--out",
                                     Path("k10.jsonl"), "--objects", "none", "--event-wait", "0"},
                                    true);
    // The server is gone before `show` runs, so what is shown can come from the recording alone.
    Stop(server);
    ASSERT_EQ(record.status, 0) << record.output;

    const Finished shown = Camdata({"show", "--recording", Path("k10.jsonl")});
    const Finished by_name = Camdata({"show", "Model K10"});
    ASSERT_EQ(shown.status, 0);
    ASSERT_EQ(by_name.status, 0);
    // Compared whole, not searched, so any extra or missing line in either output shows.
    EXPECT_EQ(shown.output, "recording " + Path("k10.jsonl") + ": Manufacturer \"camdata\", Model \"Model K10\"\n"
                          "the catalogue row that answers to \"Model K10\":\n\n" + by_name.output);
}

TEST_F(ShowRecording, SaysWhyThereIsNoRecord)
{
    std::string error;
    // Both writers stay open while `show` reads their files. That works because the writer puts
    // each line on disk before its call returns.
    RecordingWriter unknown;
    ASSERT_TRUE(unknown.Open(Path("unknown.jsonl"), "probe", &error)) << error;
    // The name ends in a capital letter O where the real model has a zero, a near miss that should
    // bring up suggestions.
    unknown.DeviceInfo(SampleDeviceInfo("Model K1O"));
    // Opened and given no dataset, so its file has a valid header but nothing to take a model name
    // from.
    RecordingWriter bare;
    ASSERT_TRUE(bare.Open(Path("bare.jsonl"), "probe", &error)) << error;
    std::ofstream(Path("cut.jsonl"), std::ios::binary)
        << "{\"format\":\"camdata-recording\",\"version\":1,\"source\":\"probe\"}\n{\"kind\":";

    struct Case {
        std::vector<std::string> args;
        int status;
        std::string said;
    };
    // Status 1 is for a recording that was read or refused without giving a record, 2 for
    // arguments that do not fit together.
    const std::vector<Case> cases = {
        {{"show", "--recording", Path("unknown.jsonl")}, 1,
         ": recording " + Path("unknown.jsonl") +
             ": the camera names itself \"Model K1O\" (Manufacturer \"Maker\"): unknown model name "
             "\"Model K1O\": no catalogue row answers to it; 'camdata models' lists the names that each "
             "row answers to; did you mean \"Model K10\" or \"Model K19\"?; a host that passes that "
             "name gets a record built from the camera's own device information instead\n"},
        {{"show", "--recording", Path("cut.jsonl")}, 1,
         "camdata show: the recording is refused: " + Path("cut.jsonl") + ":2: the file is truncated"},
        {{"show", "--recording", Path("bare.jsonl")}, 1,
         "camdata show: the recording " + Path("bare.jsonl") + " holds no DeviceInfo, so no model name"},
        {{"show", "--recording", Path("bare.jsonl"), "Model K10"}, 2,
         "--recording FILE names the model itself: give no NAME-OR-ID"},
        {{"show"}, 2, "camdata show: missing NAME-OR-ID"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.back());
        const Finished run = Camdata(c.args, true);
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_NE(run.output.find(c.said), std::string::npos) << run.output;
        // The first line break must be the last character. Empty output would also pass, since
        // npos equals size() - 1 when the size is 0, but the search above already fails on it.
        EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << run.output;  // one line
    }
}

}  // namespace
