// `camdata serve --usb`, spawned: a command run under the bus with its
// exit status handed back, and the environment printed for hosts started
// later.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "ptpcam/child_process.h"
#include "ptpcam/temp_folder.h"

namespace camdata {
namespace ptpcam {
namespace {

using namespace testing;

using Ran = Finished;

// Runs the serve command to its end and hands back its exit status with its output. The caller's
// args come after the fixed options, so one camera, a Model K10 with one image, is there in each
// run, and a "--model" among the args makes a second camera instead of replacing the first.
Ran RunServe(const std::vector<std::string> &args)
{
    std::vector<std::string> argv = {CAMDATA_SERVE_COMMAND, "serve", "--model", "Model K10",
                                     "--images", "1"};
    argv.insert(argv.end(), args.begin(), args.end());
    return Finish(Spawn(argv, Environment(), false, "/tmp", true));
}

TEST(ServeUsb, RunsACommandUnderTheBusAndExitsWithItsStatus)
{
    // No --usb-id is given here, so the 1209:0001 expected below is the default identity.
    const Ran detect = RunServe({"--usb", "--", CAMDATA_GPHOTO2, "--auto-detect"});
    EXPECT_EQ(detect.status, 0) << detect.output;
    // The run of spaces is the column padding of the host's table and is matched too.
    EXPECT_NE(detect.output.find("USB PTP Class Camera           usb:001,002"), std::string::npos)
        << detect.output;
    // This line comes from serve itself; its output and the command's arrive in the same captured
    // text.
    EXPECT_NE(detect.output.find("on USB as usb:001,002 (1209:0001)"), std::string::npos)
        << detect.output;

    // `command` is what follows "--", one argument per element; `exit` is the status serve itself
    // must end with.
    struct Case {
        std::vector<std::string> command;
        int exit;
    };
    // A plain exit status passes through as it is. `$$` is the shell's own pid, so the second
    // command dies of SIGTERM, which is reported the way a shell does it: 128 + 15 = 143. A
    // command that cannot be started gives 127, again the shell's number.
    const Case cases[] = {
        {{"sh", "-c", "exit 7"},            7},
        {{"sh", "-c", "kill -TERM $$"},     128 + SIGTERM},
        {{"/nonexistent/host"},             127},
        // The bus's environment reaches the command.
        {{"sh", "-c", "test -d \"$UMOCKDEV_DIR\" && test -n \"$LD_PRELOAD\""}, 0},
    };
    for (const Case &c : cases) {
        std::vector<std::string> args = {"--usb", "--"};
        args.insert(args.end(), c.command.begin(), c.command.end());
        const Ran ran = RunServe(args);
        // The last element of the command names the failing case in the message.
        EXPECT_EQ(ran.status, c.exit) << c.command.back() << "\n" << ran.output;
    }
}

TEST(ServeUsb, TheIdAndSpeedReachTheDescriptors)
{
    // The attributes are read back from the emulated sysfs tree, where a host would look. The
    // variables sit inside the script handed to sh -c, so that shell expands them, under the bus's
    // environment. The attribute files hold no newline of their own; the echo after each cat
    // supplies the single one expected.
    const Ran ran = RunServe({"--usb", "--usb-id", "04b0:0430", "--usb-speed", "super",
                              "--name", "Bench", "--", "sh", "-c",
                              "for a in idVendor idProduct speed product; do "
                              "cat \"$UMOCKDEV_DIR\"/sys/devices/1-1/$a; echo; done"});
    EXPECT_EQ(ran.status, 0) << ran.output;
    // One search for all four values also checks their order and that nothing comes between them.
    // "super" shows up as 5000, since sysfs gives the speed in Mbit/s.
    EXPECT_NE(ran.output.find("04b0\n0430\n5000\nBench\n"), std::string::npos) << ran.output;
}

TEST(ServeUsb, RefusesWhatItCannotRun)
{
    // `error` needs to be only a part of the output, so other text may surround it.
    struct Case {
        std::vector<std::string> args;
        const char *error;
    };
    // The two bad ids fail differently: "1209" has no colon, and "12345:1" has five digits before
    // it. The last case passes one --model, but RunServe has already put one in front, hence "2
    // times".
    const Case cases[] = {
        {{"--", "true"},                 "a command after '--' is run under --usb only"},
        {{"--usb", "--"},                "'--' needs a command to run"},
        {{"--usb", "--usb-id", "1209"},  "--usb-id wants VID:PID in hex"},
        {{"--usb", "--usb-id", "12345:1"}, "--usb-id wants VID:PID in hex"},
        {{"--usb", "--usb-speed", "low"}, "--usb-speed wants high or super, not 'low'"},
        {{"--model", "Model K20"},       "--model is given 2 times: several cameras are served "
                                         "on one emulated USB bus (--usb)"},
    };
    for (const Case &c : cases) {
        const Ran ran = RunServe(c.args);
        // Status 2 marks a refused command line. Had the first case run its `true`, the status
        // would have been 0.
        EXPECT_EQ(ran.status, 2) << ran.output;
        EXPECT_NE(ran.output.find(c.error), std::string::npos) << ran.output;
    }
}

// Each --model a camera of its own on the one bus, devices 2, 3, ... in
// order, each with its own model and serial number; a scenario step acts
// on the camera it names, and only that camera's operations trigger it.
TEST(ServeUsb, ARepeatedModelIsACameraOfItsOwn)
{
    const TempFolder folder("camdata-usb-scenario");
    const std::string scenario = (folder.path / "unplug.jsonl").string();
    // The stream is a temporary, closed at the end of this statement, so the scenario is complete
    // on disk before serve starts. The step waits for a CloseSession on camera 2, the second
    // --model on the command line.
    std::ofstream(scenario)
        << R"({"after_operation": "CloseSession", "do": {"command": "unplug", "camera": 2}})"
        << "\n";
    // The hosts run one after another: a summary of camera 1, a listing, a summary of camera 2, a
    // listing. Each "echo =" writes a separator line for the split below. The sleep gives the
    // unplug, which follows the second summary, time to happen before the last listing.
    const Ran ran = RunServe(
        {"--model", "Model K20", "--serial", "CAM-7", "--usb", "--scenario", scenario, "--",
         "sh", "-c",
         "g=" CAMDATA_GPHOTO2 "; $g --port usb:001,002 --summary; echo =; $g --auto-detect; "
         "echo =; $g --port usb:001,003 --summary; echo =; sleep 0.3; $g --auto-detect"});
    EXPECT_EQ(ran.status, 0) << ran.output;
    std::vector<std::string> parts;
    // Cuts the output at each line that is just "=". Three separators make four parts, and the
    // first also holds whatever serve printed before the command ran. At the last part `end` is
    // npos, so substr takes all that is left; otherwise `start` moves past the three characters of
    // the separator.
    for (std::size_t start = 0;;) {
        const std::size_t end = ran.output.find("\n=\n", start);
        parts.push_back(ran.output.substr(start, end - start));
        if (end == std::string::npos) {
            break;
        }
        start = end + 3;
    }
    ASSERT_EQ(parts.size(), 4u) << ran.output;
    EXPECT_NE(parts[0].find("Model: Model K10"), std::string::npos) << parts[0];
    EXPECT_NE(parts[0].find("Serial Number: CAM-7\n"), std::string::npos) << parts[0];
    EXPECT_NE(parts[1].find("usb:001,002"), std::string::npos) << parts[1];
    // Camera 1's summary is over by now, yet camera 2 is still listed: the step has not been set
    // off by the other camera.
    EXPECT_NE(parts[1].find("usb:001,003"), std::string::npos) << parts[1];
    EXPECT_NE(parts[2].find("Model: Model K20"), std::string::npos) << parts[2];
    // One --serial was given for two cameras. The first keeps it as it is, and the second gets it
    // with its own number appended, so the two stay distinct.
    EXPECT_NE(parts[2].find("Serial Number: CAM-7-2\n"), std::string::npos) << parts[2];
    // Camera 2's session pulled its own cable; camera 1 is still there.
    EXPECT_NE(parts[3].find("usb:001,002"), std::string::npos) << parts[3];
    EXPECT_EQ(parts[3].find("usb:001,003"), std::string::npos) << parts[3];
    // Searched in the whole output, as serve's own lines may fall into any of the parts.
    EXPECT_NE(ran.output.find("camera 2: serving \"Model K20\""), std::string::npos)
        << ran.output;
    EXPECT_NE(ran.output.find("on USB only as usb:001,003 (1209:0001)"), std::string::npos)
        << ran.output;
}

// Without a command: KEY=VALUE lines for a host started later, served
// until stopped.
TEST(ServeUsb, WithoutACommandPrintsTheEnvironmentAndServes)
{
    std::vector<std::string> argv = {CAMDATA_SERVE_COMMAND, "serve", "--model", "Model K10",
                                     "--usb"};
    Child server = Spawn(argv, Environment(), false);
    // Waits for the LD_PRELOAD line and for a newline at the end, so that a value read in two
    // pieces is not taken half finished. The find is tested first, which also means that `t` is
    // not empty when back() is called.
    const std::string lines = ReadUntil(server.out, Clock::now() + std::chrono::seconds(30),
                                        [](const std::string &t) {
                                            return t.find("LD_PRELOAD=") != std::string::npos &&
                                                   t.back() == '\n';
                                        });
    std::vector<std::string> env = Environment();
    std::size_t start = 0;
    while (start < lines.size()) {
        const std::size_t end = lines.find('\n', start);
        env.push_back(lines.substr(start, end - start));
        start = end + 1;
    }
    // Serve must print exactly two lines here: anything else on its output would end up as a bogus
    // variable in the host's environment.
    ASSERT_EQ(env.size(), Environment().size() + 2) << lines;
    Child host = Spawn({CAMDATA_GPHOTO2, "--auto-detect"}, env, false);
    // The predicate is never true, so the whole output is collected instead of stopping at some
    // text; the deadline bounds the wait.
    const std::string detected = ReadUntil(host.out, Clock::now() + std::chrono::seconds(30),
                                           [](const std::string &) { return false; });
    ::close(host.out);
    EXPECT_EQ(Reap(host.pid, std::chrono::seconds(10)), 0);
    EXPECT_NE(detected.find("usb:001,002"), std::string::npos) << detected;
    ::kill(server.pid, SIGTERM);
    // Being told to stop is a normal end for the server, so SIGTERM must lead to status 0 and not
    // to a death by signal.
    EXPECT_EQ(Reap(server.pid, std::chrono::seconds(10)), 0);
    ::close(server.out);
}

// One request on the control socket at `path`, and its reply line.
std::string Control(const std::string &path, const std::string &line)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The struct was zero-filled and at most its size minus one is copied, so the path stays
    // terminated.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        // An empty string equals none of the replies the test expects, so a failed connection
        // shows up in the caller's comparison.
        return "";
    }
    const std::string request = line + "\n";
    if (::write(fd, request.data(), request.size()) != static_cast<ssize_t>(request.size())) {
        ::close(fd);
        return "";
    }
    // The newline that ends the reply stays in the returned string, which is why the expected
    // replies end in one.
    const std::string reply = ReadUntil(fd, Clock::now() + std::chrono::seconds(10),
                                        [](const std::string &t) {
                                            return !t.empty() && t.back() == '\n';
                                        });
    ::close(fd);
    return reply;
}

// unplug and plug from the control channel: the device goes from the bus
// and comes back; with several cameras, the one the request names, while
// the others stay; a replayed camera as a model's.
TEST(ServeUsb, TheControlChannelUnplugsAndPlugsTheCamera)
{
    const TempFolder recorded("camdata-usb-recording");
    const std::string recording = (recorded.path / "camera.jsonl").string();
    // The smallest recording the replay case needs: a format line and one USB identity. The
    // temporary stream is closed here, before any server reads the file.
    std::ofstream(recording)
        << R"({"format":"camdata-recording","version":1,"source":"probe"})" << "\n"
        << R"({"kind":"identity","transport":"usb","guid":"00000000000000000000000000000000",)"
        << R"("name":"Bench K10","vendor_id":"0x1209","product_id":"0xCAFE",)"
        << R"("manufacturer":"camdata","product":"Bench K10","serial":"SN-USB"})" << "\n";
    struct Case {
        std::vector<std::string> cameras;  // the options that make the cameras
        std::string camera;                // the requests' "camera" field
        const char *port;                  // the camera unplugged
        const char *stays;                 // another left on the bus; null: none
    };
    // `camera` is a piece of JSON with its own leading comma, so it can be left empty when there
    // is one camera. Camera n appears as device n + 1: camera 2 is usb:001,003.
    const Case cases[] = {
        {{"--model", "Model K10"},                       "",               "usb:001,002", nullptr},
        {{"--model", "Model K10", "--model", "Model K20"}, ", \"camera\": 2", "usb:001,003", "usb:001,002"},
        {{"--replay", recording},                        "",               "usb:001,002", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cameras.back());
        // A new folder for each case gives each server a socket path that no earlier server has
        // used.
        const TempFolder folder("camdata-usb-control");
        const std::string socket_path = (folder.path / "control").string();
        std::vector<std::string> argv = {CAMDATA_SERVE_COMMAND, "serve", "--usb", "--control",
                                         socket_path};
        argv.insert(argv.end(), c.cameras.begin(), c.cameras.end());
        Child server = Spawn(argv, Environment(), false);
        const std::string lines = ReadUntil(server.out, Clock::now() + std::chrono::seconds(30),
                                            [](const std::string &t) {
                                                return t.find("LD_PRELOAD=") != std::string::npos &&
                                                       t.back() == '\n';
                                            });
        std::vector<std::string> env = Environment();
        for (std::size_t start = 0; start < lines.size();) {
            const std::size_t end = lines.find('\n', start);
            env.push_back(lines.substr(start, end - start));
            start = end + 1;
        }
        // Starts a new host on each call, so each listing is a fresh look at the bus. The output
        // is read to its end before the host is reaped.
        const auto detect = [&env] {
            Child host = Spawn({CAMDATA_GPHOTO2, "--auto-detect"}, env, false);
            const std::string out = ReadUntil(host.out, Clock::now() + std::chrono::seconds(30),
                                              [](const std::string &) { return false; });
            ::close(host.out);
            Reap(host.pid, std::chrono::seconds(10));
            return out;
        };
        const auto listed = [](const std::string &out, const char *port) {
            return out.find(port) != std::string::npos;
        };
        // For the two-camera case this gives {"command": "unplug", "camera": 2}.
        const auto request = [&c](const char *command) {
            return std::string("{\"command\": \"") + command + "\"" + c.camera + "}";
        };
        EXPECT_TRUE(listed(detect(), c.port)) << c.port;
        EXPECT_EQ(Control(socket_path, request("unplug")), "{\"ok\":true}\n");
        const std::string unplugged = detect();
        EXPECT_FALSE(listed(unplugged, c.port)) << unplugged;
        if (c.stays != nullptr) {
            EXPECT_TRUE(listed(unplugged, c.stays)) << unplugged;
            // Camera numbers start at 1, so 3 is the first one out of range with two cameras. The
            // request's id comes back in the error reply.
            EXPECT_EQ(Control(socket_path, R"({"command": "state", "camera": 3, "id": 1})"),
                      "{\"error\":\"no camera 3: the cameras are 1 to 2\",\"id\":1,"
                      "\"ok\":false}\n");
        }
        // A second unplug is refused and leaves the camera as it was, so the plug that follows
        // still works.
        EXPECT_EQ(Control(socket_path, request("unplug")),
                  "{\"error\":\"the camera is unplugged already\",\"ok\":false}\n");
        EXPECT_EQ(Control(socket_path, request("plug")), "{\"ok\":true}\n");
        // The camera returns under the same port name that it had before.
        EXPECT_TRUE(listed(detect(), c.port)) << c.port;
        ::kill(server.pid, SIGTERM);
        EXPECT_EQ(Reap(server.pid, std::chrono::seconds(10)), 0);
        ::close(server.out);
    }
}

}  // namespace
}  // namespace ptpcam
}  // namespace camdata
