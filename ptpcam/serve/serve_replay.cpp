#include "ptpcam/serve/serve_replay.h"

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "ptpcam/ptpip/server.h"
#include "ptpcam/recording/recording_reader.h"
#include "ptpcam/replay/replay_session.h"
#include "ptpcam/replay/replayed_camera.h"
#include "tools/text/json_writer.h"

namespace camdata::ptpcam::serve {

namespace {

void Say(const std::string &line) { std::fprintf(stderr, "camdata serve: %s\n", line.c_str()); }

}  // namespace

int RunReplay(const ServeOptions &options)
{
    Recording recording;
    std::string error;
    if (!ReadRecording(options.replay, &recording, &error)) {
        Say("the recording is refused: " + error);
        return 1;
    }
    std::unique_ptr<Server> server;
    bool failed = false;
    replay::ReplayedCamera camera(std::move(recording), [&](const std::string &divergence) {
        if (options.replay_strict) {
            Say("--replay-strict: " + divergence);
            failed = true;
            server->Stop();
        }
    });

    ServerConfig config;
    config.host = options.host;
    config.port = options.port;
    config.once = options.once;
    config.any_event_number = options.any_event_number;
    config.max_clients = options.once ? 1 : 4;
    config.stop_on_signals = true;
    config.identity = camera.identity();
    config.sessions = [&camera](std::uint32_t) {
        return std::make_unique<replay::ReplaySession>(camera);
    };
    if (options.verbose) {
        config.log = Say;
    }
    server = std::make_unique<Server>(std::move(config));
    if (!server->Listen(&error)) {
        Say(error);
        return 1;
    }
    const std::string address = options.host + ":" + std::to_string(server->port());
    Say("replaying \"" + options.replay + "\" (" + std::to_string(camera.property_count()) +
        " properties) on " + address);
    if (options.json) {
        std::printf("{\"replay\": %s, \"host\": %s, \"port\": %u}\n",
                    camdata::tool::JsonQuote(options.replay).c_str(),
                    camdata::tool::JsonQuote(options.host).c_str(),
                    static_cast<unsigned>(server->port()));
        std::fflush(stdout);
    }
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction old_pipe {};
    sigaction(SIGPIPE, &ignore, &old_pipe);
    server->Run();
    sigaction(SIGPIPE, &old_pipe, nullptr);

    const auto &divergences = camera.divergences();
    if (!divergences.empty()) {
        Say(std::to_string(divergences.size()) + " requests the recording does not answer:");
        for (const std::string &line : divergences) {
            std::fprintf(stderr, "  %s\n", line.c_str());
        }
    }
    return failed ? 1 : 0;
}

}  // namespace camdata::ptpcam::serve
