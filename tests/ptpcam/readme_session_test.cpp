// ptpcam/README.md's example control session, played against a real
// `camdata serve`: the block is read from the README itself, so the page
// cannot drift from what the camera answers. Its command line starts the
// camera (its control socket moved into the test's folder), each `>` line
// is sent as written, and each reply must be its `<` line to the byte. A
// raw PTP/IP host opens a session where the block waits for one.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "control_client.h"
#include "controlled_camera.h"
#include "ptpcam/control/control_request.h"
#include "ptpip_frames.h"
#include "raw_client.h"

namespace camdata {
namespace ptpcam {
namespace {

// The line that opens the block, and the block itself: its lines indented
// by four spaces, the first a shell command.
const char kIntroduction[] = "A session (`>` what the test sends, `<` what it reads):";

struct Exchange {
    std::string request;
    std::string reply;
};

struct ReadmeSession {
    std::string command;  // without its "$ "
    std::vector<Exchange> exchanges;
    std::string problem;  // empty: read
};

ReadmeSession ReadSession(const std::string &path)
{
    ReadmeSession session;
    std::ifstream file(path);
    std::string line;
    bool found = false;
    while (std::getline(file, line) && !found) {
        found = line == kIntroduction;
    }
    if (!found) {
        session.problem = "no line \"" + std::string(kIntroduction) + "\" in " + path;
        return session;
    }
    // The blank line between, then the block up to its first line that is
    // not indented.
    std::vector<std::string> block;
    while (std::getline(file, line) && (line.empty() || line.rfind("    ", 0) == 0)) {
        if (!line.empty()) {
            block.push_back(line.substr(4));
        } else if (!block.empty()) {
            break;
        }
    }
    for (const std::string &text : block) {
        if (session.command.empty()) {
            if (text.rfind("$ ", 0) != 0) {
                session.problem = "the block starts with \"" + text + "\", not a command";
                return session;
            }
            session.command = text.substr(2);
        } else if (text.rfind("> ", 0) == 0) {
            session.exchanges.push_back(Exchange{text.substr(2), ""});
        } else if (text.rfind("< ", 0) == 0 && !session.exchanges.empty() &&
                   session.exchanges.back().reply.empty()) {
            session.exchanges.back().reply = text.substr(2);
        } else {
            session.problem = "\"" + text + "\" is neither a request nor the reply to one";
            return session;
        }
    }
    if (session.command.empty() || session.exchanges.empty() ||
        session.exchanges.back().reply.empty()) {
        session.problem = "the block holds no command, or a request without its reply";
    }
    return session;
}

// A shell command's words, "double quotes" holding spaces together.
std::vector<std::string> Words(const std::string &command)
{
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    bool any = false;
    for (char c : command) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (c == ' ' && !quoted) {
            if (any) {
                words.push_back(word);
            }
            word.clear();
            any = false;
        } else {
            word += c;
            any = true;
        }
    }
    if (any) {
        words.push_back(word);
    }
    return words;
}

using Readme = testing::ControlledCamera;

TEST_F(Readme, TheExampleControlSessionPlaysAsWritten)
{
    const ReadmeSession session = ReadSession(CAMDATA_PTPCAM_README);
    ASSERT_EQ(session.problem, "");

    // The camera as the command starts it, but on the test's own control
    // socket and on the free port the fixture reads back.
    const std::vector<std::string> words = Words(session.command);
    ASSERT_GE(words.size(), 2u) << session.command;
    ASSERT_EQ(words[0], "camdata") << session.command;
    ASSERT_EQ(words[1], "serve") << session.command;
    std::vector<std::string> options;
    bool has_control = false;
    for (std::size_t i = 2; i < words.size(); ++i) {
        if ((words[i] == "--control" || words[i] == "--listen") && i + 1 < words.size()) {
            has_control = has_control || words[i] == "--control";
            if (words[i] == "--listen") {
                EXPECT_EQ(words[i + 1], "127.0.0.1:0") << "the fixture listens there";
            }
            ++i;
            continue;
        }
        options.push_back(words[i]);
    }
    ASSERT_TRUE(has_control) << session.command;
    ASSERT_NO_FATAL_FAILURE(Serve(options));
    testing::ControlClient control;
    ASSERT_TRUE(control.Connect(socket)) << log;

    std::unique_ptr<testing::RawClient> host;
    std::unique_ptr<testing::RawClient> host_events;
    for (const Exchange &exchange : session.exchanges) {
        SCOPED_TRACE(exchange.request);
        ASSERT_TRUE(control.Send(exchange.request + "\n"));
        ControlRequest request;
        std::string error;
        if (ParseControlLine(exchange.request, &request, &error) &&
            request.kind == ControlRequest::Kind::kWait) {
            // The host performs what the wait is for once the camera has
            // the wait (its next one is what the reply reports).
            ASSERT_EQ(request.operation, kOpOpenSession)
                << "this test's host opens a session and does nothing else";
            ASSERT_TRUE(control.Delivered());
            ASSERT_EQ(host, nullptr) << "a second session";
            const auto port_number = static_cast<std::uint16_t>(std::stoul(port));
            host = std::make_unique<testing::RawClient>(port_number);
            ASSERT_TRUE(host->Send(testing::InitCommandRequestFrame()));
            testing::Received ack;
            ASSERT_TRUE(host->Read(&ack));
            ASSERT_EQ(ack.type, kInitCommandAck);
            host_events = std::make_unique<testing::RawClient>(port_number);
            ASSERT_TRUE(host_events->Send(testing::InitEventRequestFrame(ack.U32At(0))));
            ASSERT_TRUE(host_events->Read(&ack));
            ASSERT_EQ(ack.type, kInitEventAck);
            EXPECT_EQ(host->Transact(testing::OperationFrame(kOpOpenSession, 0, {1})).code, kRcOk);
        }
        EXPECT_EQ(control.ReadLine(), exchange.reply);
    }
}

}  // namespace
}  // namespace ptpcam
}  // namespace camdata
