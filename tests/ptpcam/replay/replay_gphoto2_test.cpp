// Record then replay, with Debian's gphoto2 as the host: `camdata record
// --probe` walks `camdata serve`, `camdata serve --replay` answers from
// what it wrote, and gphoto2 says the same of both cameras. A hand-edited
// recording is served as edited; a strict replay fails at the first
// request it was never recorded answering, naming it.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "control_client.h"
#include "gphoto2_runner.h"
#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/record/camera_link.h"
#include "ptpcam/recording/recording.h"

namespace {

using namespace camdata::ptpcam;
using namespace camdata::ptpcam::testing;
using std::chrono::seconds;
namespace fs = std::filesystem;

// Runs camdata and gphoto2 as child processes and compares what gphoto2 prints, returns and
// downloads from a camera and from the replay of its recording. The fixture starts a live server
// and records it; a test then starts the replay itself, so that it can first edit the recording or
// add options. The USB tests have `serve` run the host program on its bus, or pass the bus
// settings on through the environment. The proxy test records while gphoto2 works through it, so
// its replay is asked the same commands in the same order.
Finished Camdata(const std::vector<std::string> &args)
{
    std::vector<std::string> argv = {CAMDATA_SERVE_COMMAND};
    argv.insert(argv.end(), args.begin(), args.end());
    return Finish(Spawn(argv, Environment(), true));
}

// gphoto2 with `args` against the camera on `port`, its HOME and its
// downloads in `folder`; with `stderr_too`, its standard error in the output.
Finished Gphoto2(const std::string &port, const fs::path &folder, const std::vector<std::string> &args,
                 bool stderr_too = true)
{
    fs::create_directories(folder);
    return Finish(StartGphoto2(port, folder, folder, args, stderr_too));
}

// Maps file names to contents, so comparing two results compares names and bytes at once.
// Subfolders are skipped, which keeps a settings folder that gphoto2 makes under its HOME out of
// the count.
std::map<std::string, std::string> Downloads(const fs::path &folder)
{
    std::map<std::string, std::string> files;
    for (const auto &entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            files[entry.path().filename().string()] =
                std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    return files;
}

// Splits at newlines and drops them. A last line without a newline is kept, and empty text gives
// no lines.
std::vector<std::string> Lines(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// gphoto2's output with its clock times taken out: the camera's DateTime
// (YYYYMMDDThhmmss with optional tenths), the text after "Printable: " and
// any run of nine or more digits (a time in seconds). Written out by hand:
// <regex> trips GCC's -Wmaybe-uninitialized in the sanitizer builds.
std::string TimesAside(const std::string &text)
{
    const auto digits = [&text](std::size_t at) {
        std::size_t end = at;
        // The cast matters because isdigit is undefined for negative values, which a plain char
        // above 127 can be.
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])) != 0) {
            ++end;
        }
        return end - at;
    };
    const std::string printable = "Printable: ";
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, printable.size(), printable) == 0) {
            out += printable + "TIME";
            // Moves to the newline without consuming it, so the next round copies it and the line
            // structure survives. With no newline left, the rest of the text was the time.
            i = text.find('\n', i);
            if (i == std::string::npos) {
                break;
            }
            continue;
        }
        // A number starts just where no letter or digit stands before it, so digits inside a name
        // such as IMG20270102 are left alone.
        const bool starts_number =
            std::isdigit(static_cast<unsigned char>(text[i])) != 0 &&
            (i == 0 || std::isalnum(static_cast<unsigned char>(text[i - 1])) == 0);
        const std::size_t run = starts_number ? digits(i) : 0;
        // Eight digits, a T and six digits make 15 characters. The length test comes before text[i
        // + 8] is read and keeps that index inside the text, and a seventh digit after the T rules
        // the match out.
        if (run == 8 && i + 15 <= text.size() && text[i + 8] == 'T' && digits(i + 9) == 6) {
            std::size_t end = i + 15;
            // The dot belongs to the time just when a digit follows; a full stop after the time is
            // kept as text.
            if (end < text.size() && text[end] == '.' && digits(end + 1) > 0) {
                end += 1 + digits(end + 1);
            }
            out += "TIME";
            i = end;
        } else if (run >= 9 &&
                   (i + run == text.size() ||
                    std::isalnum(static_cast<unsigned char>(text[i + run])) == 0)) {
            out += "TIME";
            i += run;
        } else if (run > 0) {
            out.append(text, i, run);
            i += run;
        } else {
            out += text[i++];
        }
    }
    return out;
}

// Records a live camera once per test and leaves both the camera and the recording ready. The
// replay is not started here, because a test may want other options or an edited file.
class RecordThenReplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folders.
        dir_ = fs::temp_directory_path() /
               ("camdata-replay-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process id may have left behind.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        std::string log;
        ASSERT_TRUE(StartServer({"--model", "Model K10", "--images", "2", "--serial", "SN-REPLAY"},
                                &live_, &live_port_, &log))
            << log;
        // The live port is known once StartServer has filled it in. The object contents are
        // recorded in full, since the replay has to serve them as downloads later.
        const Finished recorded = Camdata({"record", "--camera", "127.0.0.1:" + live_port_,
                                           "--probe", "--out", Recording(), "--objects", "all",
                                           "--event-wait", "0"});
        ASSERT_EQ(recorded.status, 0) << recorded.output;
    }
    // Runs after a failed SetUp too, and after tests that start no replay. The children are
    // stopped before their folder is deleted.
    void TearDown() override
    {
        Stop(live_);
        Stop(replay_);
        fs::remove_all(dir_);
    }

    // Inside the fixture this name hides the Recording type, so here it means the path of the
    // file.
    std::string Recording() const { return (dir_ / "camera.jsonl").string(); }
    void Replay(const std::vector<std::string> &more = {})
    {
        std::vector<std::string> options = {"--replay", Recording()};
        options.insert(options.end(), more.begin(), more.end());
        std::string log;
        // A failed ASSERT returns from this helper alone, so the tests wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_TRUE(StartServer(options, &replay_, &replay_port_, &log)) << log;
    }
    // gphoto2 against the live camera and the replay: the same output.
    void ExpectSame(const std::vector<std::string> &args, const std::string &name)
    {
        const Finished live = Gphoto2(live_port_, dir_ / ("live-" + name), args);
        const Finished replayed = Gphoto2(replay_port_, dir_ / ("replay-" + name), args);
        // The live run must succeed, or two equal failures would pass as the same answer.
        EXPECT_EQ(live.status, 0) << live.output;
        EXPECT_EQ(replayed.output, live.output) << name;
        EXPECT_EQ(replayed.status, live.status) << name;
    }

    fs::path dir_;
    Child live_;
    Child replay_;
    std::string live_port_;
    std::string replay_port_;
};

TEST_F(RecordThenReplay, Gphoto2SaysTheSameOfBoth)
{
    ASSERT_NO_FATAL_FAILURE(Replay());
    ExpectSame({"--summary"}, "summary");
    ExpectSame({"--list-files"}, "files");
    const Finished list = Gphoto2(live_port_, dir_ / "list", {"--list-config"});
    ASSERT_EQ(list.status, 0) << list.output;
    // Asks for all settings in one gphoto2 run by repeating --get-config, one per path listed.
    std::vector<std::string> every = {"--list-config"};
    for (const std::string &path : Lines(list.output)) {
        every.push_back("--get-config");
        every.push_back(path);
    }
    // The list holds one option plus two entries per setting, so more than 40 means at least 20
    // settings. It guards against comparing two nearly empty lists.
    ASSERT_GT(every.size(), 40u);
    ExpectSame(every, "config");

    ExpectSame({"--get-all-files", "--get-all-thumbnails"}, "downloads");
    const auto live = Downloads(dir_ / "live-downloads");
    // Two images and their two thumbnails.
    EXPECT_EQ(live.size(), 4u);
    EXPECT_EQ(Downloads(dir_ / "replay-downloads"), live);

    // Sets the value on both cameras and reads it back in the same run.
    ExpectSame({"--set-config-index", "/main/capturesettings/f-number=3", "--get-config",
                "/main/capturesettings/f-number"},
               "set");
    // A second gphoto2 run reads the value again, so the replay must keep it beyond the connection
    // that set it.
    ExpectSame({"--get-config", "/main/capturesettings/f-number"}, "after-set");
}

TEST_F(RecordThenReplay, AStrictReplayFailsAtTheFirstUnrecordedRequest)
{
    ASSERT_NO_FATAL_FAILURE(Replay({"--replay-strict"}));
    // The result is not looked at, because the server is meant to go away during the command; the
    // verdict comes from the server's own exit below.
    Gphoto2(replay_port_, dir_ / "capture", {"--capture-image"});
    const Finished serve = Finish(replay_);
    // Finish has already waited for this process, so the id is cleared before TearDown calls Stop
    // on it.
    replay_.pid = -1;
    EXPECT_EQ(serve.status, 1) << serve.output;
    EXPECT_NE(serve.output.find("--replay-strict: InitiateCapture (0x100E)"), std::string::npos)
        << serve.output;
}

TEST_F(RecordThenReplay, AHandEditedRecordingIsServedAsEdited)
{
    // BatteryLevel as an enumeration of 0, 50 and 100 (docs/recording.md's
    // example), and an answer for vendor operation 0x9101 with parameter 7.
    std::ifstream in(Recording());
    std::string edited;
    for (std::string line; std::getline(in, line);) {
        // Both texts must be on the line, and they match the recorder's spelling without spaces.
        // Other lines are copied as they are.
        if (line.find("\"kind\":\"prop_desc\"") != std::string::npos &&
            line.find("\"code\":\"0x5001\"") != std::string::npos) {
            // The size has to agree with the data: 26 hex digits are 13 bytes.
            line = R"({"kind":"prop_desc","t":2,"code":"0x5001","size":13,"data":"01500200006432020300003264"})";
        }
        edited += line + "\n";
    }
    edited += R"({"kind":"transaction","t":9,"tid":99,"code":"0x9101","params":["0x00000007"],)"
              R"("data_in":{"size":3,"data":"c0ffee"},"response":"0x2001","response_params":["0x0000002A"]})"
              "\n";
    in.close();
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before the replay opens it.
    std::ofstream(Recording(), std::ios::trunc) << edited;
    ASSERT_NO_FATAL_FAILURE(Replay());

    const Finished battery =
        Gphoto2(replay_port_, dir_ / "battery", {"--get-config", "/main/other/5001"});
    // The newlines and the closing END make the match exact: three choices in this order and no
    // fourth.
    EXPECT_NE(battery.output.find("Choice: 0 0\nChoice: 1 50\nChoice: 2 100\nEND"),
              std::string::npos)
        << battery.output;

    // A plain PTP connection, used because the test needs a vendor operation with chosen
    // parameters and the raw answer to it.
    record::CameraLink host;
    std::string error;
    ASSERT_TRUE(host.Connect("127.0.0.1", static_cast<std::uint16_t>(std::stoul(replay_port_)), &error))
        << error;
    RecordedTransaction answer;
    ASSERT_TRUE(host.Transact(kOpOpenSession, {1}, nullptr, &answer, &error)) << error;
    ASSERT_TRUE(host.Transact(0x9101, {7}, nullptr, &answer, &error)) << error;
    EXPECT_EQ(answer.response, kRcOk);
    // The recorded hex text c0ffee comes back as three data bytes.
    EXPECT_EQ(answer.data_in, (std::vector<std::uint8_t>{0xC0, 0xFF, 0xEE}));
    EXPECT_EQ(answer.response_params, std::vector<std::uint32_t>{0x2A});
    // The same operation with a parameter that was not recorded is refused, so an answer is
    // matched by its parameters and not by the code alone.
    ASSERT_TRUE(host.Transact(0x9101, {8}, nullptr, &answer, &error)) << error;
    EXPECT_EQ(answer.response, kRcOperationNotSupported);
}

#ifdef CAMDATA_PTPCAM_USB_BUS
// gphoto2 run by `camdata serve --replay FILE --usb -- gphoto2 ARGS`: its
// standard output, downloads in `folder`.
// The control channel, a scenario and a fault rule drive a replay as they
// drive a catalogue camera: gphoto2 is refused busy until the rule is
// cleared, reads a level the body set, and loses the card the scenario
// pulls after the second GetObject; what the recording lacks is refused
// saying so.
TEST_F(RecordThenReplay, TheControlChannelScenariosAndFaultsDriveTheReplay)
{
    const std::string socket = (dir_ / "control").string();
    const std::string steps = (dir_ / "steps.jsonl").string();
    // The busy GetObject counts towards the 2 as well. The count is therefore reached by the first
    // real download, and the card is gone before the second file.
    std::ofstream(steps) << R"({"after_operation": "GetObject", "count": 2, )"
                            R"("do": {"command": "card", "action": "remove"}})"
                         << "\n";
    // The busy rule has no count and holds until it is cleared over the control channel.
    ASSERT_NO_FATAL_FAILURE(
        Replay({"--control", socket, "--fault", "busy:GetObject", "--scenario", steps}));
    ControlClient control;
    ASSERT_TRUE(control.Connect(socket));
    // gphoto2 names a storage's folder after its id in hex, here 00010001.
    const char kFolder[] = "/store_00010001/DCIM/100CAMDT";

    const Finished busy = Gphoto2(replay_port_, dir_ / "busy", {"--get-file", "1", "--folder", kFolder});
    EXPECT_NE(busy.status, 0) << busy.output;
    // A refused download must not leave a file behind.
    EXPECT_FALSE(fs::exists(dir_ / "busy" / "IMG_0001.JPG"));
    EXPECT_EQ(control.Ask({{"command", "fault"}, {"action", "clear"}})["cleared"], 1);

    EXPECT_EQ(control.Ask({{"command", "set"}, {"property", "0x5001"}, {"value", 40}})["ok"], true);
    const Finished level = Gphoto2(replay_port_, dir_ / "level", {"--get-config", "batterylevel"});
    EXPECT_NE(level.output.find("Current: 40%"), std::string::npos) << level.output;

    // The first file arrives whole and brings the GetObject count to 2; the scenario then pulls
    // the card, so the second file fails and gphoto2 reports an error.
    const Finished pulled = Gphoto2(replay_port_, dir_ / "pulled", {"--get-all-files"});
    EXPECT_NE(pulled.status, 0) << pulled.output;
    EXPECT_TRUE(fs::exists(dir_ / "pulled" / "IMG_0001.JPG")) << pulled.output;
    EXPECT_FALSE(fs::exists(dir_ / "pulled" / "IMG_0002.JPG")) << pulled.output;
    const nlohmann::json state = control.Ask({{"command", "state"}});
    EXPECT_EQ(state["card"], "out") << state;
    // The busy one, the download, and the one the pulled card failed.
    EXPECT_EQ(state["performed"]["GetObject"], 3) << state;

    // The recorded DateTime is the clock: set, it is what a host reads.
    const nlohmann::json clock = control.Ask({{"command", "clock"}, {"set", "20300102T030405"}});
    EXPECT_EQ(clock["clock"], "20300102T030405") << clock;
    const Finished date = Gphoto2(replay_port_, dir_ / "date", {"--get-config", "datetime"});
    // Just the year is looked for, since gphoto2 prints the date in a form of its own.
    EXPECT_NE(date.output.find("2030"), std::string::npos) << date.output;

    // The recording was made by probing the camera, which took no picture, so there is no capture
    // to replay.
    EXPECT_EQ(control.Ask({{"command", "press-shutter"}})["error"],
              "press-shutter: the recording has no capture (an InitiateCapture that announced an "
              "object) to replay");
}

// A scenario step that needs what the recording lacks is refused before
// anything listens, naming the file and the line.
TEST_F(RecordThenReplay, AScenarioTheRecordingCannotBackIsRefusedAtStart)
{
    const std::string steps = (dir_ / "steps.jsonl").string();
    std::ofstream(steps) << "# a second card\n"
                         << R"({"at_ms": 0, "do": {"command": "card", "action": "fill", "free": 0}})"
                         << "\n";
    // Camdata waits for the process to end. This works because the scenario is refused at start; a
    // server that accepted it would go on running.
    const Finished serve = Camdata({"serve", "--replay", Recording(), "--scenario", steps});
    EXPECT_EQ(serve.status, 1) << serve.output;
    EXPECT_NE(serve.output.find("scenario " + steps + ", line 2: card fill: a replayed camera's "
                                "storages hold what the recording holds"),
              std::string::npos)
        << serve.output;
}

// Puts the replay on a USB bus and has `serve` start gphoto2 there as the command after `--`. What
// comes back is the exit status of `serve`, which the tests expect to tell whether gphoto2
// succeeded.
Finished Gphoto2OverUsb(const std::string &recording, const fs::path &folder,
                        const std::vector<std::string> &args,
                        const std::vector<std::string> &serve_options = {})
{
    fs::create_directories(folder);
    std::vector<std::string> argv = {CAMDATA_SERVE_COMMAND, "serve", "--replay", recording,
                                     "--usb"};
    // These must come before the `--`, as everything after it belongs to the gphoto2 command line.
    argv.insert(argv.end(), serve_options.begin(), serve_options.end());
    argv.insert(argv.end(), {"--", CAMDATA_GPHOTO2});
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env = Environment();
    env.push_back("HOME=" + folder.string());
    return Finish(Spawn(argv, env, false, folder.string()));
}

// The replay on USB: gphoto2 says of it what it says of the replay over
// PTP/IP, and downloads the same files.
TEST_F(RecordThenReplay, OverUsbGphoto2SaysWhatItSaysOverPtpIp)
{
    ASSERT_NO_FATAL_FAILURE(Replay());
    const std::vector<std::vector<std::string>> commands = {
        {"--summary"}, {"--list-files"}, {"--get-all-files"}};
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const std::string name = std::to_string(i);
        // Standard error is left out because the USB run collects standard output alone, and the
        // two are compared whole.
        const Finished over_ip = Gphoto2(replay_port_, dir_ / ("ip-" + name), commands[i], false);
        const Finished over_usb = Gphoto2OverUsb(Recording(), dir_ / ("usb-" + name), commands[i]);
        EXPECT_EQ(over_ip.status, 0) << over_ip.output;
        EXPECT_EQ(over_usb.status, 0) << over_usb.output;
        // Two empty outputs would be equal too, so the comparison needs this check to mean
        // something.
        EXPECT_FALSE(over_usb.output.empty());
        EXPECT_EQ(over_usb.output, over_ip.output) << commands[i][0];
    }
    // Folder 2 belongs to the third command, --get-all-files.
    EXPECT_EQ(Downloads(dir_ / "usb-2"), Downloads(dir_ / "ip-2"));
    EXPECT_EQ(Downloads(dir_ / "usb-2").size(), 2u);
}
#endif

#if defined(CAMDATA_PTPCAM_USB_BUS) && defined(CAMDATA_RECORD_USB)
// The identity line of a recording.
// The USB fault rules meet a replay on USB: a GetObject cut off in its
// data phase fails gphoto2's download, which the same replay without the
// rule serves (above). (A stall is the same rule path, and costs gphoto2's
// 20-second USB timeout; the socket-free tests cover it.)
TEST_F(RecordThenReplay, AUsbFaultRuleFailsTheReplaysDownload)
{
    const fs::path folder = dir_ / "cut";
    // The rule goes in through the options of `serve`, while the gphoto2 arguments stay an
    // ordinary download of the first image.
    const Finished run =
        Gphoto2OverUsb(Recording(), folder, {"--get-file", "1", "--folder", "/store_00010001/DCIM/100CAMDT"},
                       {"--fault", "usb-disconnect-in-data:GetObject"});
    EXPECT_NE(run.status, 0) << run.output;
    EXPECT_FALSE(fs::exists(folder / "IMG_0001.JPG"));
}

// Finds the line by the recorder's compact spelling and returns it unparsed, so that it can be
// searched or compared as text. Without such a line the result is empty, and a search in it then
// fails.
std::string IdentityLine(const std::string &recording)
{
    std::ifstream in(recording);
    for (std::string line; std::getline(in, line);) {
        if (line.find("\"kind\":\"identity\"") != std::string::npos) {
            return line;
        }
    }
    return "";
}

// `camdata record --usb --probe` of the test camera on USB, then its replay
// on USB: gphoto2 says the same of both and downloads the same files, and
// the replay is the recorded device (ids and strings), as a second
// recording of it shows.
TEST(RecordOverUsb, Gphoto2SaysTheSameOfTheReplay)
{
    const fs::path dir = fs::temp_directory_path() / ("camdata-usb-record-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string recording = (dir / "camera.jsonl").string();
    Child live = Spawn({CAMDATA_SERVE_COMMAND, "serve", "--model", "Model K10", "--images", "2",
                        "--serial", "SN-USB", "--name", "Bench K10", "--usb", "--usb-id", "1209:cafe"},
                       Environment(), false);
    // Stops the server on an early return as well, since a failed ASSERT leaves the test at once.
    // It refers to `live`, which must therefore be declared before it.
    const StopAtEnd stop_live{live};
    // The server prints the settings that a program needs to see its bus. Waiting for a final
    // newline avoids taking half a line, and the text cannot be empty when back() is read, because
    // the search has already matched.
    const std::string lines = ReadUntil(live.out, Clock::now() + seconds(30), [](const std::string &t) {
        return t.find("LD_PRELOAD=") != std::string::npos && t.back() == '\n';
    });
    std::vector<std::string> bus = Environment();
    // The printed lines are NAME=value settings, so they can go straight into a child's
    // environment.
    for (const std::string &line : Lines(lines)) {
        bus.push_back(line);
    }
    // Exactly two lines are expected. A further line in the output would end up in the environment
    // as if it were a setting.
    ASSERT_EQ(bus.size(), Environment().size() + 2) << lines;

    const Finished recorded = Finish(Spawn({CAMDATA_SERVE_COMMAND, "record", "--usb", "1209:cafe",
                                            "--probe", "--out", recording, "--objects", "all",
                                            "--event-wait", "0"},
                                           bus, true));
    ASSERT_EQ(recorded.status, 0) << recorded.output;
    EXPECT_NE(IdentityLine(recording).find(R"("transport":"usb")"), std::string::npos);
    // The ids are recorded as upper-case hex, so the cafe given above is looked for as 0xCAFE.
    EXPECT_NE(IdentityLine(recording).find(R"("vendor_id":"0x1209","product_id":"0xCAFE")"), std::string::npos)
        << IdentityLine(recording);
    EXPECT_NE(IdentityLine(recording).find(R"("product":"Bench K10","serial":"SN-USB")"),
              std::string::npos)
        << IdentityLine(recording);

    const std::vector<std::vector<std::string>> commands = {
        {"--summary"}, {"--list-files"}, {"--get-all-files"}};
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const fs::path folder = dir / ("live-" + std::to_string(i));
        fs::create_directories(folder);
        std::vector<std::string> argv = {CAMDATA_GPHOTO2};
        argv.insert(argv.end(), commands[i].begin(), commands[i].end());
        std::vector<std::string> env = bus;
        env.push_back("HOME=" + folder.string());
        // Here gphoto2 is started directly with the bus settings of the running camera, while for
        // the replay a new `serve` is started for each command.
        const Finished on_camera = Finish(Spawn(argv, env, false, folder.string()));
        const Finished on_replay =
            Gphoto2OverUsb(recording, dir / ("replay-" + std::to_string(i)), commands[i]);
        EXPECT_EQ(on_camera.status, 0) << on_camera.output;
        EXPECT_FALSE(on_camera.output.empty());
        EXPECT_EQ(on_replay.output, on_camera.output) << commands[i][0];
        EXPECT_EQ(on_replay.status, on_camera.status);
    }
    EXPECT_EQ(Downloads(dir / "replay-2"), Downloads(dir / "live-2"));
    EXPECT_EQ(Downloads(dir / "live-2").size(), 2u);
    // With the camera stopped, the second recording can come from the replay alone.
    Stop(live);

    const std::string again = (dir / "again.jsonl").string();
    // The replay is put on USB and `record` runs as its host. Just the identity is compared
    // afterwards, so the objects are left out.
    const Finished rerecorded = Camdata({"serve", "--replay", recording, "--usb", "--", CAMDATA_SERVE_COMMAND,
                                         "record", "--usb", "1209:cafe", "--probe", "--out", again,
                                         "--objects", "none", "--event-wait", "0"});
    ASSERT_EQ(rerecorded.status, 0) << rerecorded.output;
    // The checks above have shown that the first recording has an identity line, so this cannot
    // pass by comparing two empty strings.
    EXPECT_EQ(IdentityLine(again), IdentityLine(recording));
    fs::remove_all(dir);
}

// `--usb BUS:DEV` picks one camera of several on the bus; a device that is
// not there is refused.
TEST(RecordOverUsb, PicksTheCameraByBusAndDevice)
{
    const fs::path dir = fs::temp_directory_path() / ("camdata-usb-pick-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string recording = (dir / "second.jsonl").string();
    // Two --model options put two cameras on the bus, and 1:3 is the second one. Its serial is the
    // given one with -2 added, which shows below that the right camera was recorded.
    const Finished second = Camdata({"serve", "--model", "Model K10", "--model", "Model K20", "--serial",
                                     "CAM-7", "--usb", "--", CAMDATA_SERVE_COMMAND, "record", "--usb",
                                     "1:3", "--probe", "--out", recording, "--objects", "none",
                                     "--event-wait", "0"});
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_NE(IdentityLine(recording).find(R"("serial":"CAM-7-2")"), std::string::npos)
        << IdentityLine(recording);
    const Finished absent = Camdata({"serve", "--model", "Model K10", "--usb", "--", CAMDATA_SERVE_COMMAND,
                                     "record", "--usb", "1:9", "--probe", "--out",
                                     (dir / "absent.jsonl").string()});
    EXPECT_NE(absent.status, 0);
    // The message must name the device that was asked for, so a failure for another reason does
    // not pass.
    EXPECT_NE(absent.output.find("1:9"), std::string::npos) << absent.output;
    fs::remove_all(dir);
}
#endif

// The proxy between gphoto2 and the camera, then the replay of what it
// recorded: gphoto2 says the same of both, times aside, a capture included.
TEST(RecordThroughTheProxy, Gphoto2SaysTheSameOfTheReplay)
{
    const fs::path dir = fs::temp_directory_path() / ("camdata-proxy-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string recording = (dir / "camera.jsonl").string();
    Child live;
    // Set up before the server is started, so that a failed ASSERT further down still stops it.
    const StopAtEnd stop_live{live};
    std::string live_port;
    std::string log;
    ASSERT_TRUE(StartServer({"--model", "Model K10", "--images", "2", "--serial", "SN-PROXY",
                             "--capture-ms", "20"},
                            &live, &live_port, &log))
        << log;
    // Port 0 lets the system pick a free port, so the test has to read the real one from the
    // proxy's output.
    Child proxy = Spawn({CAMDATA_SERVE_COMMAND, "record", "--camera", "127.0.0.1:" + live_port,
                         "--listen", "127.0.0.1:0", "--out", recording},
                        Environment(), true);
    const StopAtEnd stop_proxy{proxy};
    const std::string marker = " on 127.0.0.1:";
    // Waits for the newline after the marker as well; otherwise the port could be read before its
    // last digits have arrived.
    const std::string said = ReadUntil(proxy.out, Clock::now() + seconds(20), [&](const std::string &t) {
        const auto at = t.find(marker);
        return at != std::string::npos && t.find('\n', at) != std::string::npos;
    });
    const auto at = said.find(marker);
    ASSERT_NE(at, std::string::npos) << said;
    const std::string proxy_port =
        said.substr(at + marker.size(), said.find('\n', at) - at - marker.size());

    // This run goes through the proxy too, so it becomes part of the recording.
    const Finished list = Gphoto2(proxy_port, dir / "list", {"--list-config"});
    ASSERT_EQ(list.status, 0) << list.output;
    std::vector<std::string> every = {"--list-config"};
    for (const std::string &path : Lines(list.output)) {
        every.push_back("--get-config");
        every.push_back(path);
    }
    // The order matters: the files are listed before and after the capture, so the replay must
    // show the new picture in the second list and not in the first.
    const std::vector<std::vector<std::string>> commands = {
        {"--summary"},
        {"--list-files"},
        every,
        {"--get-all-files"},
        {"--capture-image"},
        {"--list-files"},
        {"--set-config-index", "/main/capturesettings/f-number=3", "--get-config",
         "/main/capturesettings/f-number"},
    };
    std::vector<Finished> through_proxy;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        through_proxy.push_back(Gphoto2(proxy_port, dir / ("proxy-" + std::to_string(i)), commands[i]));
        EXPECT_EQ(through_proxy.back().status, 0) << through_proxy.back().output;
    }
    ::kill(proxy.pid, SIGTERM);
    // The condition is never met, so this reads until the proxy closes its output or the time runs
    // out. Its last messages are then there to explain a bad exit status.
    const std::string closing = ReadUntil(proxy.out, Clock::now() + seconds(20),
                                          [](const std::string &) { return false; });
    ::close(proxy.out);
    // The replay reads the file next, so the proxy must have ended, and ended with status 0,
    // before that.
    EXPECT_EQ(Reap(proxy.pid, seconds(10)), 0) << closing;
    // The process has been waited for; clearing the id keeps the guard from acting on it again.
    proxy.pid = -1;
    Stop(live);

    Child replay;
    std::string replay_port;
    ASSERT_TRUE(StartServer({"--replay", recording}, &replay, &replay_port, &log)) << log;
    // Repeats the commands in their recorded order, since the capture and the setting change what
    // later answers hold.
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const Finished replayed = Gphoto2(replay_port, dir / ("replay-" + std::to_string(i)), commands[i]);
        // Times are taken out of both outputs, because they need not agree between the two runs.
        EXPECT_EQ(TimesAside(replayed.output), TimesAside(through_proxy[i].output)) << commands[i][0];
        EXPECT_EQ(replayed.status, through_proxy[i].status);
    }
    EXPECT_EQ(Downloads(dir / "replay-3"), Downloads(dir / "proxy-3"));
    // Command 3 downloads before the capture, so there are the two original images and not three.
    EXPECT_EQ(Downloads(dir / "proxy-3").size(), 2u);
    Stop(replay);
    fs::remove_all(dir);
}

}  // namespace
