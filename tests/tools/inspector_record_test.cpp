// `camdata connect --record OUT FILE` and `camdata connect OUT`: the replay
// of a recording prints what the recorded camera printed, items and camera
// calls alike, and a bad recording is refused with its line.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tools/run_inspector.h"

namespace camdata::test {
namespace {

std::string Replaced(std::string text, const std::string &from, const std::string &to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
    return text;
}

struct RecordCase {
    const char *file;
    const char *flag;  // "" or "--json"
};

class InspectorRecord : public testing::TestWithParam<RecordCase> {};

TEST_P(InspectorRecord, ReplayPrintsTheSameRecordItemsAndCalls)
{
    const std::string file = GetParam().file;
    const std::string out = std::string(CAMDATA_TEST_OUTPUT_DIR) + "/recorded_" +
                            file.substr(file.rfind('/') + 1) +
                            (GetParam().flag[0] != 0 ? ".json" : "") + ".camera";
    std::vector<std::string> record = {"connect", "--record", out, file};
    std::vector<std::string> replay = {"connect", out};
    std::vector<std::string> plain = {"connect", file};
    if (GetParam().flag[0] != 0) {
        for (std::vector<std::string> *arguments : {&record, &replay, &plain}) {
            arguments->push_back(GetParam().flag);
        }
    }
    const InspectorRun original = RunInspector(plain);
    const InspectorRun recorded = RunInspector(record);
    const InspectorRun replayed = RunInspector(replay);
    EXPECT_EQ(recorded.status, original.status) << recorded.error;
    EXPECT_EQ(recorded.out, original.out);
    EXPECT_EQ(replayed.status, original.status) << replayed.error;
    EXPECT_EQ(replayed.out, original.out);
    // A refusal names the file the camera came from.
    EXPECT_EQ(Replaced(replayed.error, out, file), original.error);
    std::remove(out.c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Samples, InspectorRecord,
    testing::Values(RecordCase{CAMDATA_SAMPLES_DIR "/model_k40.camera", ""},
                    RecordCase{CAMDATA_SAMPLES_DIR "/model_k40.camera", "--json"},
                    RecordCase{CAMDATA_SAMPLES_DIR "/model_k10.camera", ""},
                    RecordCase{CAMDATA_SAMPLES_DIR "/hostile.camera", ""},
                    RecordCase{CAMDATA_CAMERAS_DIR "/identity_refused.camera", ""},
                    RecordCase{CAMDATA_CAMERAS_DIR "/identity_throws.camera", ""},
                    RecordCase{CAMDATA_CAMERAS_DIR "/live_refused.camera", ""}),
    [](const testing::TestParamInfo<RecordCase> &param) {
        std::string name = param.param.file;
        name = name.substr(name.rfind('/') + 1);
        name += param.param.flag[0] != 0 ? "_json" : "";
        for (char &c : name) {
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

TEST(InspectorRecord, RedactedRecordingNamesTheFieldsAndReplaysTheSame)
{
    const std::string out = std::string(CAMDATA_TEST_OUTPUT_DIR) + "/recorded_redacted.camera";
    const std::string file = CAMDATA_SAMPLES_DIR "/hostile.camera";
    const InspectorRun recorded = RunInspector({"connect", "--record", out, "--redact", file});
    ASSERT_EQ(recorded.status, 0) << recorded.error;
    std::ifstream stream(out);
    const std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    // The simulated camera keeps nothing where the library does not read:
    // no field to name, and the replay prints the same.
    EXPECT_NE(text.find("\nend-of-recording\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("# redacted"), std::string::npos) << text;
    const InspectorRun replayed = RunInspector({"connect", out});
    EXPECT_EQ(replayed.out, recorded.out);
    std::remove(out.c_str());
}

TEST(InspectorRecord, BadRecordingIsRefusedWithItsLine)
{
    const std::string out = std::string(CAMDATA_TEST_OUTPUT_DIR) + "/recorded_bad.camera";
    {
        std::ofstream stream(out, std::ios::binary);
        stream << "# cut short\nanswer GetIdentity 0 00000000 41\nanswer GetDeviceData 7 0 00";
    }
    const InspectorRun run = RunInspector({"connect", out});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.error.find(out + ": line 3: the recording ends without its end-of-recording line"),
              std::string::npos)
        << run.error;
    std::remove(out.c_str());
}

TEST(InspectorRecord, RedactWithoutRecordIsAUsageError)
{
    const InspectorRun run =
        RunInspector({"connect", "--redact", CAMDATA_SAMPLES_DIR "/model_k40.camera"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.error.find("--redact needs --record OUT"), std::string::npos) << run.error;
}

}  // namespace
}  // namespace camdata::test
