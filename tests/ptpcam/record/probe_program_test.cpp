// `camdata record --probe` against `camdata serve`: the recording it writes
// is read back whole and holds the camera as it answered.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "child_process.h"
#include "ptpcam/recording/dataset_checks.h"
#include "ptpcam/recording/recording_reader.h"

namespace {

using namespace camdata::ptpcam;
using namespace camdata::ptpcam::testing;
namespace fs = std::filesystem;

// `text` as a PTP string's UTF-16LE units, in the recording's hex.
std::string ToHexText(const std::string &text)
{
    // Each character gives its own byte, high nibble first, then 00 for the upper half of the
    // UTF-16LE unit: "S" (0x53) becomes "5300", "SN" becomes "53004e00". This holds for ASCII
    // text; a multi-byte UTF-8 character would wrongly give one unit per byte, so callers pass
    // ASCII.
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const char c : text) {
        hex += kDigits[(static_cast<unsigned char>(c) >> 4) & 0xF];
        hex += kDigits[static_cast<unsigned char>(c) & 0xF];
        hex += "00";
    }
    return hex;
}

// Runs `camdata record` to its end and returns its exit status and what it said. The `true` asks
// Spawn for the child's standard error, which is where the tests below look for the command's
// messages.
Finished Record(const std::vector<std::string> &options)
{
    std::vector<std::string> args = {CAMDATA_SERVE_COMMAND, "record"};
    args.insert(args.end(), options.begin(), options.end());
    return Finish(Spawn(args, Environment(), true));
}

// Gives each test a live server posing as a camera with two images, and a folder of its own for
// the recording. The model, serial and name passed in SetUp are the texts the tests later look
// for, or look for the absence of.
class ProbeRecording : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and test name keep test processes that run at the same time out of each
        // other's folders.
        dir_ = fs::temp_directory_path() /
               ("camdata-probe-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that died before TearDown may have left a folder of the same name, once the system
        // hands out the same process id again.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        std::string log;
        // Port, child and log are filled by StartServer; the log is printed when the start fails,
        // as the port alone would say nothing of the cause.
        ASSERT_TRUE(StartServer({"--model", "Model K10", "--images", "2", "--serial", "SN-PROBE",
                                 "--name", "desk camera"},
                                &server_, &port_, &log))
            << log;
    }
    void TearDown() override
    {
        // googletest runs TearDown even after a fatal failure in SetUp, so there may be no child.
        // The check matters because kill() with 0 signals the whole process group, and with -1
        // every process it may reach.
        if (server_.pid > 0) {
            ::kill(server_.pid, SIGTERM);
            // The server is waited for before its pipe is closed and the folder goes, so it does
            // not outlive its test.
            Reap(server_.pid, std::chrono::seconds(10));
            ::close(server_.out);
        }
        fs::remove_all(dir_);
    }

    // The recording itself; the objects' bytes lie next to it, in the folder named Out() +
    // ".objects".
    std::string Out() const { return (dir_ / "camera.jsonl").string(); }

    fs::path dir_;
    Child server_;
    std::string port_;
};

// Checks the recording against itself: the properties that DeviceInfo lists must each be there,
// and each object's file must have the size its ObjectInfo gives.
TEST_F(ProbeRecording, HoldsTheWholeCamera)
{
    const Finished run = Record({"--camera", "127.0.0.1:" + port_, "--probe", "--out", Out(),
                            "--objects", "all", "--event-wait", "0"});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("recorded \"desk camera\""), std::string::npos) << run.output;

    Recording r;
    std::string error;
    ASSERT_TRUE(ReadRecording(Out(), &r, &error)) << error;
    EXPECT_EQ(r.source, "probe");
    EXPECT_EQ(r.identity.transport, "ptpip");
    EXPECT_EQ(r.identity.name, "desk camera");
    ASSERT_TRUE(r.has_device_info);
    const std::vector<std::uint16_t> listed = DeviceInfoProperties(r.device_info);
    // An empty list would let the loop below pass without checking a single property.
    ASSERT_FALSE(listed.empty());
    for (const std::uint16_t code : listed) {
        SCOPED_TRACE(code);
        // This must stop the test before operator[] is used, which would add an empty property for
        // a missing code.
        ASSERT_EQ(r.properties.count(code), 1u);
        EXPECT_EQ(r.properties[code].descriptions.size(), 1u);
        EXPECT_EQ(r.properties[code].values.size(), 1u);
    }
    // Asserted rather than expected, since the next line reads the first element.
    ASSERT_EQ(r.storage_ids.size(), 1u);
    EXPECT_EQ(r.storage_infos.count(r.storage_ids[0]), 1u);
    std::size_t images = 0;
    for (const auto &object : r.objects) {
        if (ObjectInfoFormat(object.second.info) == 0x3001) {
            continue;  // a folder has no contents
        }
        // Counts the objects that are not folders; the total is held against the two images asked
        // for in SetUp, so an empty recording cannot pass.
        ++images;
        EXPECT_TRUE(object.second.file.present);
        EXPECT_EQ(object.second.file.size, ObjectInfoSize(object.second.info));
        EXPECT_TRUE(object.second.thumb.present);
    }
    EXPECT_EQ(images, 2u);
}

// With --redact, the summary, the raw text of the file and the recording read back must all agree
// that the owner's data is gone.
TEST_F(ProbeRecording, RedactSaysWhatItReplaced)
{
    const Finished run = Record({"--camera", "127.0.0.1:" + port_, "--probe", "--out", Out(),
                                 "--objects", "thumbs", "--event-wait", "0", "--redact"});
    ASSERT_EQ(run.status, 0) << run.output;
    // The GUID and friendly name come from the PTP/IP identity, the serial number from DeviceInfo.
    // Each was met once, and the labels stand in byte order, capitals before lower case.
    EXPECT_NE(run.output.find("camdata record: redacted: GUID (1), friendly name (1), serial number (1)"),
              std::string::npos)
        << run.output;
    std::ifstream in(Out());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Datasets are written as hex, so a search for the plain letters "SN-PROBE" would find nothing
    // even in a recording that still held them. The search therefore uses the form the serial
    // would have in the file.
    EXPECT_EQ(text.find(ToHexText("SN-PROBE")), std::string::npos);
    Recording r;
    std::string error;
    ASSERT_TRUE(ReadRecording(Out(), &r, &error)) << error;
    EXPECT_EQ(r.identity.name, "redacted");
    // A GUID has no text to put "redacted" in, so its replacement is all zeros, which is what the
    // empty braces make.
    EXPECT_EQ(r.identity.guid, decltype(r.identity.guid){});
}

// With "none" the objects are still listed with their info, but neither contents nor thumbnails
// are kept.
TEST_F(ProbeRecording, ObjectsNoneKeepsOnlyTheirInfo)
{
    const Finished run = Record({"--camera", "127.0.0.1:" + port_, "--probe", "--out", Out(),
                            "--objects", "none", "--event-wait", "0"});
    ASSERT_EQ(run.status, 0) << run.output;
    Recording r;
    std::string error;
    ASSERT_TRUE(ReadRecording(Out(), &r, &error)) << error;
    // Without any object the loop below would check nothing.
    EXPECT_FALSE(r.objects.empty());
    for (const auto &object : r.objects) {
        EXPECT_FALSE(object.second.file.present);
        EXPECT_FALSE(object.second.thumb.present);
    }
    // This also shows that the folder was made, because is_empty throws on a path that does not
    // exist.
    EXPECT_TRUE(fs::is_empty(Out() + ".objects"));
}

// A bad recording is refused before anything listens, with its line.
TEST_F(ProbeRecording, ABadRecordingIsRefusedAtTheStartOfAReplay)
{
    const Finished run = Record({"--camera", "127.0.0.1:" + port_, "--probe", "--out", Out(),
                                 "--event-wait", "0"});
    ASSERT_EQ(run.status, 0) << run.output;
    std::ifstream in(Out(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    // The line breaks are counted while the file is whole. In a file of 14 lines that gives 14,
    // and the cut below takes the last break and four characters before it, so the damaged line is
    // still number 14, the one the refusal must name.
    std::size_t lines = 0;
    for (const char c : text) {
        lines += c == '\n' ? 1 : 0;
    }
    text.resize(text.size() - 5);  // the last line cut short
    // The unnamed stream is destroyed at the end of this statement, so the shortened file is
    // flushed and closed before the server opens it.
    std::ofstream(Out(), std::ios::binary | std::ios::trunc) << text;

    Child serve = Spawn({CAMDATA_SERVE_COMMAND, "serve", "--replay", Out(), "--listen", "127.0.0.1:0"},
                        Environment(), true);
    // The condition is never met, so reading goes on past the first message; the deadline bounds
    // it should the server start serving after all.
    const std::string said = ReadUntil(serve.out, Clock::now() + std::chrono::seconds(30),
                                       [](const std::string &) { return false; });
    ::close(serve.out);
    // Reap gives the exit status: the server must end by itself with 1, not wait to be stopped.
    EXPECT_EQ(Reap(serve.pid, std::chrono::seconds(10)), 1);
    EXPECT_NE(said.find("the recording is refused: " + Out() + ":" + std::to_string(lines) +
                        ": the file is truncated"),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find("replaying"), std::string::npos) << said;
}

// Runs the command once for each bad set of options and checks its exit status and a part of its
// message. No camera is needed, as each case fails before it could record.
TEST(RecordCommand, RefusesWhatItCannotDo)
{
    struct Case {
        std::vector<std::string> options;
        int status;
        const char *said;
    };
    // The first row lacks --probe and the second names two cameras, yet both get the same message
    // on how to choose. Status 2 goes with options refused as such, 1 with a camera that cannot be
    // reached or a USB device that cannot be parsed. The last row also has an output path in a
    // folder that should not exist, and the message expected is still the one about the
    // connection.
    const std::vector<Case> cases = {
        {{"--camera", "127.0.0.1:15740", "--out", "x.jsonl"}, 2, "needs --camera HOST:PORT or --usb, --probe"},
        {{"--usb", "--camera", "127.0.0.1:1", "--probe", "--out", "x.jsonl"}, 2,
         "needs --camera HOST:PORT or --usb, --probe"},
        {{"--usb", "--listen", "127.0.0.1:0", "--out", "x.jsonl"}, 2, "--usb records by --probe"},
#ifdef CAMDATA_RECORD_USB
        {{"--usb", "12:zz", "--probe", "--out", "x.jsonl"}, 1,
         "--usb takes VID:PID (hex, such as 1209:0001) or BUS:DEV (such as 1:2), not '12:zz'"},
#endif
        {{"--camera", "127.0.0.1", "--probe", "--out", "x.jsonl"}, 2, "--camera takes HOST:PORT"},
        {{"--camera", "127.0.0.1:1", "--probe", "--out", "x.jsonl", "--objects", "some"}, 2,
         "--objects takes all, thumbs or none"},
        {{"--frobnicate"}, 2, "unknown option '--frobnicate'"},
        {{"--camera", "127.0.0.1:1", "--probe", "--out", "/nonexistent/x.jsonl"}, 1,
         "cannot connect to 127.0.0.1:1"},
    };
    for (const Case &c : cases) {
        const Finished run = Record(c.options);
        // The first option labels a failure; front() needs a non-empty list, so a new row must
        // have at least one option.
        SCOPED_TRACE(c.options.front());
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_NE(run.output.find(c.said), std::string::npos) << run.output;
    }
}

}  // namespace
