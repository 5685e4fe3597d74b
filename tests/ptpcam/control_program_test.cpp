// The control channel of `camdata serve` as a peer: where it listens and
// who may connect, a second client turned away while the first keeps its
// place, a line too long, a client that never reads, and start-up
// refusals.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <fcntl.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "ptpcam/control/control_channel.h"
#include "ptpcam/ptp/ptp_codes.h"
#include "control_client.h"
#include "controlled_camera.h"
#include "ptpip_frames.h"
#include "raw_client.h"

namespace camdata {
namespace ptpcam {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using std::chrono::seconds;
using testing::Child;
using testing::Clock;
using testing::ControlClient;
using testing::Environment;
using testing::ReadUntil;
using testing::Reap;
using testing::Spawn;

// Runs `camdata serve` as a child process and talks to it as a separate client would. Tests of a
// live camera call Serve() first and then connect to the fixture's `socket`; Stop() ends the
// child, or TearDown does if the test has not. Tests of a refused start use RunServe instead,
// which expects the child to end by itself. The last test has its control channel on TCP and needs
// no scratch folder, so it stands outside the fixture.
class ControlProgram : public testing::ControlledCamera {
protected:
    void Serve() { ControlledCamera::Serve({"--model", "Model K10", "--images", "0"}); }
    // `camdata serve` with `args` run to its end: its exit status and
    // standard error.
    static std::pair<int, std::string> RunServe(const std::vector<std::string> &args)
    {
        std::vector<std::string> argv = {CAMDATA_SERVE_COMMAND, "serve"};
        argv.insert(argv.end(), args.begin(), args.end());
        Child child = Spawn(argv, Environment(), true);
        // The predicate never holds, so reading goes on to the end of the output or the deadline.
        // Reading before reaping matters: a child blocked on a full pipe would never exit.
        const std::string text =
            ReadUntil(child.out, Clock::now() + seconds(20), [](const std::string &) { return false; });
        const int status = Reap(child.pid, seconds(10));
        ::close(child.out);
        return {status, text};
    }
};

TEST_F(ControlProgram, TheSocketIsItsOwnersAndGoesWithTheCamera)
{
    // An ASSERT inside a helper returns only from the helper; this wrapper ends the test too when
    // the camera did not start.
    ASSERT_NO_FATAL_FAILURE(Serve());
    struct stat info {};
    ASSERT_EQ(::stat(socket.c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    // The mask drops the file type bits, leaving read and write for the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // The socket answers, then goes with the camera.
    ControlClient client;
    ASSERT_TRUE(client.Connect(socket));
    ASSERT_EQ(client.Ask({{"command", "state"}})["ok"], true);
    // Stop() reaps the child, so the process is gone before the path is looked for and no wait is
    // needed.
    Stop();
    EXPECT_FALSE(fs::exists(socket));
}

TEST_F(ControlProgram, ClientsAreServedSideBySideUpToTheMostAndOneMoreIsTurnedAway)
{
    ASSERT_NO_FATAL_FAILURE(Serve());
    std::vector<std::unique_ptr<ControlClient>> clients;
    for (std::size_t i = 0; i < kMaxControlClients; ++i) {
        clients.push_back(std::make_unique<ControlClient>());
        ASSERT_TRUE(clients.back()->Connect(socket));
    }
    // Each is served, in any order, and sees what the others changed.
    EXPECT_EQ(clients.back()->Ask({{"command", "battery"}, {"level", 30}})["ok"], true);
    for (auto &client : clients) {
        EXPECT_EQ(client->Ask({{"command", "state"}})["battery"], 30);
    }
    ControlClient extra;
    ASSERT_TRUE(extra.Connect(socket));
    const json refusal = json::parse(extra.ReadLine(), nullptr, false);
    EXPECT_EQ(refusal["ok"], false);
    EXPECT_NE(refusal["error"].get<std::string>().find("8 control clients are connected"),
              std::string::npos);
    EXPECT_EQ(extra.ReadLine(seconds(5)), "");  // then closed

    // Once one has gone, the next one is served.
    ::shutdown(clients.front()->fd(), SHUT_RDWR);
    json state;
    for (int attempt = 0; attempt < 50 && state.is_null(); ++attempt) {
        ControlClient candidate;
        ASSERT_TRUE(candidate.Connect(socket));
        state = candidate.Ask({{"command", "state"}});
        if (!state.is_null() && state["ok"] == false) {
            state = json();  // the first's end not yet seen
        }
    }
    EXPECT_EQ(state["battery"], 30);
}

// Beside a client that never sends a line, one that waits and goes, and
// one that never reads its replies, another is served at once; the idle
// and the unread ones are closed after the idle time, and the wait of the
// one that went ends with it.
TEST_F(ControlProgram, IdleWaitingAndUnreadClientsHoldNoPlace)
{
    ASSERT_NO_FATAL_FAILURE(
        ControlledCamera::Serve({"--model", "Model K10", "--images", "0", "--idle-control-ms", "400"}));
    ControlClient idle;
    ASSERT_TRUE(idle.Connect(socket));
    ControlClient waiting;
    ASSERT_TRUE(waiting.Connect(socket));
    ASSERT_TRUE(waiting.Send("{\"command\": \"wait\", \"operation\": \"GetDeviceInfo\", "
                             "\"timeout_ms\": 600000}\n"));
    ASSERT_TRUE(waiting.Delivered());
    ::shutdown(waiting.fd(), SHUT_RDWR);
    ControlClient unread;
    ASSERT_TRUE(unread.Connect(socket));
    std::string requests;
    for (int i = 0; i < 4000; ++i) {
        requests += "{\"command\": \"state\"}\n";
    }
    ::fcntl(unread.fd(), F_SETFL, O_NONBLOCK);
    ::send(unread.fd(), requests.data(), requests.size(), MSG_NOSIGNAL);
    // Clients up to the most but one, counting the idle and unread ones
    // and not the one that went (its end seen when it went).
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::vector<std::unique_ptr<ControlClient>> others;
    for (std::size_t i = 0; i + 3 < kMaxControlClients; ++i) {
        others.push_back(std::make_unique<ControlClient>());
        ASSERT_TRUE(others.back()->Connect(socket));
    }

    const auto start = Clock::now();
    ControlClient other;
    ASSERT_TRUE(other.Connect(socket));
    EXPECT_EQ(other.Ask({{"command", "state"}}, seconds(2))["ok"], true);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(250));
    // Its own wait is served: the one that went holds none.
    ASSERT_TRUE(other.Send("{\"command\": \"wait\", \"operation\": \"GetDeviceInfo\", "
                           "\"timeout_ms\": 5000}\n"));
    ASSERT_TRUE(other.Delivered());
    testing::RawClient host(static_cast<std::uint16_t>(std::stoul(port)));
    ASSERT_TRUE(host.Send(testing::InitCommandRequestFrame()));
    testing::Received ack;
    ASSERT_TRUE(host.Read(&ack, seconds(2)));
    ASSERT_EQ(host.Transact(testing::OperationFrame(kOpGetDeviceInfo, 1)).code, kRcOk);
    EXPECT_EQ(json::parse(other.ReadLine(seconds(5)), nullptr, false)["ok"], true);

    // The idle client and the unread one are closed after the idle time.
    EXPECT_EQ(idle.ReadLine(seconds(3)), "");
    EXPECT_TRUE(idle.Closed());
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_TRUE(unread.Closed());
}

TEST_F(ControlProgram, MalformedLinesAreAnsweredAndALineTooLongEndsTheClient)
{
    ASSERT_NO_FATAL_FAILURE(Serve());
    ControlClient client;
    ASSERT_TRUE(client.Connect(socket));
    EXPECT_EQ(client.Ask("battery 20")["ok"], false);  // a JSON string, not an object
    // The object breaks off after its colon, so this line fails in the JSON parser, unlike the one
    // before, which parses but is no object.
    ASSERT_TRUE(client.Send("{\"command\": \n"));
    EXPECT_NE(client.ReadLine().find("not JSON"), std::string::npos);
    // The empty and the blank line must get no reply, since the next line read has to be the
    // answer to the battery command. That command also ends in CR LF, and its level is one past
    // the limit.
    ASSERT_TRUE(client.Send("\n  \n{\"command\": \"battery\", \"level\": 101}\r\n"));
    EXPECT_NE(client.ReadLine().find("from 0 to 100"), std::string::npos);
    EXPECT_EQ(client.Ask({{"command", "state"}})["battery"], 100);  // nothing changed

    // 71,680 bytes without a newline: the camera has to give up on a line that has not ended. The
    // result of Send is not checked, as the camera may close before taking it all.
    client.Send(std::string(70 * 1024, 'x'));
    EXPECT_NE(client.ReadLine().find("longer than"), std::string::npos);
    EXPECT_EQ(client.ReadLine(seconds(5)), "");
}

TEST_F(ControlProgram, AClientThatNeverReadsIsNoLongerReadAndTheCameraGoesOn)
{
    ASSERT_NO_FATAL_FAILURE(Serve());
    ControlClient flooding;
    ASSERT_TRUE(flooding.Connect(socket));
    std::string requests;
    // 2000 lines of 21 bytes make 42,000 bytes of requests, each asking for a reply that is never
    // read.
    for (int i = 0; i < 2000; ++i) {
        requests += "{\"command\": \"state\"}\n";
    }
    // Sent without a read, in the background of the socket's buffers: the
    // camera stops reading once its reply cannot go out.
    ::fcntl(flooding.fd(), F_SETFL, O_NONBLOCK);
    ::send(flooding.fd(), requests.data(), requests.size(), MSG_NOSIGNAL);

    // The PTP side is still answered, at once.
    testing::RawClient host(static_cast<std::uint16_t>(std::stoul(port)));
    ASSERT_TRUE(host.Send(testing::InitCommandRequestFrame()));
    testing::Received ack;
    // The short deadline is the point of the test: a camera stuck writing to the flooding client,
    // still connected here, would miss it.
    ASSERT_TRUE(host.Read(&ack, seconds(2)));
    EXPECT_EQ(ack.type, kInitCommandAck);
}

TEST_F(ControlProgram, RefusesAtStartWhatItCannotListenOn)
{
    {
        std::ofstream existing(socket);
    }
    const auto [exists_status, exists_text] =
        RunServe({"--model", "Model K10", "--listen", "127.0.0.1:0", "--control", socket});
    // Status 1 is a start that failed; the malformed option below gives 2.
    EXPECT_EQ(exists_status, 1) << exists_text;
    EXPECT_NE(exists_text.find("the path exists"), std::string::npos) << exists_text;
    EXPECT_TRUE(fs::is_regular_file(socket));  // left as it was

    const auto [usage_status, usage_text] = RunServe({"--model", "Model K10", "--control", "nowhere"});
    EXPECT_EQ(usage_status, 2) << usage_text;
    EXPECT_NE(usage_text.find("--control wants HOST:PORT"), std::string::npos) << usage_text;
}

TEST_F(ControlProgram, RefusesAMalformedScenarioAtStartWithItsLine)
{
    const std::string path = (folder / "bad.jsonl").string();
    {
        std::ofstream file(path);
        file << "# two steps\n"
             << R"({"name": "a", "at_ms": 10, "do": {"command": "press-shutter"}})" << "\n"
             << R"({"after_step": "b", "do": {"command": "press-shutter"}})" << "\n";
    }
    const auto [status, text] = RunServe({"--model", "Model K10", "--scenario", path});
    EXPECT_EQ(status, 1) << text;
    EXPECT_NE(text.find("scenario " + path + ", line 3: \"after_step\": no step is named \"b\""),
              std::string::npos)
        << text;
    const auto [missing_status, missing_text] =
        RunServe({"--model", "Model K10", "--scenario", (folder / "none.jsonl").string()});
    EXPECT_EQ(missing_status, 1) << missing_text;
    EXPECT_NE(missing_text.find("cannot read the scenario"), std::string::npos) << missing_text;
}

// A TCP control channel (which any local account may reach) serves only
// the client that gives the camera's token first.
TEST(ControlProgramJson, SaysWhereItsControlChannelListensAndServesOnlyWithItsToken)
{
    Child child = Spawn({CAMDATA_SERVE_COMMAND, "serve", "--model", "Model K10", "--listen",
                         "127.0.0.1:0", "--control", "127.0.0.1:0", "--json"},
                        Environment(), false);
    struct Ender {
        Child &child;
        ~Ender()
        {
            ::kill(child.pid, SIGTERM);
            EXPECT_EQ(Reap(child.pid, seconds(10)), 0);
            ::close(child.out);
        }
    } ender{child};
    const std::string line = ReadUntil(child.out, Clock::now() + seconds(20), [](const std::string &t) {
        return t.find('\n') != std::string::npos;
    });
    const json said = json::parse(line, nullptr, false);
    ASSERT_TRUE(said.is_object()) << line;
    ASSERT_TRUE(said["control_port"].is_number_unsigned()) << line;
    EXPECT_EQ(said["control"], "127.0.0.1:" + std::to_string(said["control_port"].get<unsigned>()));
    ASSERT_TRUE(said["control_token"].is_string()) << line;
    const std::string token = said["control_token"];
    ASSERT_EQ(token.size(), 32u);
    const auto control_port = static_cast<std::uint16_t>(said["control_port"].get<unsigned>());

    const struct {
        const char *what;
        json first;
    } refused[] = {
        {"no token", {{"command", "power"}, {"action", "off"}}},
        {"a wrong token", {{"token", token.substr(0, 31) + (token[31] == '0' ? "1" : "0")}}},
        {"a token cut short", {{"token", token.substr(0, 16)}}},
        {"a token of another type", {{"token", 7}}},
    };
    for (const auto &r : refused) {
        ControlClient client;
        ASSERT_TRUE(client.ConnectTcp(control_port));
        EXPECT_EQ(client.Ask(r.first)["ok"], false) << r.what;
        // Closed: what comes next is never carried out.
        client.Send("{\"command\": \"power\", \"action\": \"off\"}\n");
        EXPECT_TRUE(client.Closed()) << r.what;
    }
    ControlClient owner;
    ASSERT_TRUE(owner.ConnectTcp(control_port));
    EXPECT_EQ(owner.Ask({{"token", token}})["ok"], true);
    EXPECT_EQ(owner.Ask({{"command", "state"}})["powered"], true) << "nothing was done before";
}

}  // namespace
}  // namespace ptpcam
}  // namespace camdata
