#include "tools/serve_command.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <utility>

#include "ptpcam/camera.h"
#include "ptpcam/session/camera_state.h"
#include "ptpcam/session/session.h"
#include "ptpcam/library_property_source.h"
#include "ptpcam/transport/server.h"
#include "tools/serve_options.h"

namespace camdata {
namespace serve {
namespace {

using ptpcam::CameraState;
using ptpcam::Session;
using ptpcam::EmulatedCamera;
using ptpcam::LibraryPropertySource;
using ptpcam::Server;
using ptpcam::ServerConfig;

// Messages go to standard error, which leaves standard output to the help text and the --json
// line. With --verbose this function is also the log sink of the server, the scenario runner and
// the control channel.
void Say(const std::string &line)
{
    std::fprintf(stderr, "camdata serve: %s\n", line.c_str());
    std::fflush(stderr);
}

// An IPv6 host has colons of its own, so it is put in brackets to keep the port apart: "::1" and
// 15740 give "[::1]:15740".
std::string Address(const std::string &host, unsigned port)
{
    const bool v6 = host.find(':') != std::string::npos;
    return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

}  // namespace

int RunServe(int argc, char **argv)
{
    ServeOptions options;
    std::string error;
    if (!ParseServeOptions(argc, argv, &options, &error)) {
        Say(error + "; try 'camdata serve --help'");
        return 2;
    }
    if (options.help) {
        std::fputs(kServeUsage, stdout);
        return 0;
    }

    const LibraryPropertySource source(options.model, options.has_context, options.context);
    const EmulatedCamera camera(source, options.model);
    if (camera.property_codes().empty()) {
        Say("model \"" + options.model + "\" answers no property code" +
            (options.has_context ? " with context " + std::to_string(options.context) : ""));
        return 1;
    }

    ServerConfig config;
    config.host = options.host;
    config.port = options.port;
    config.once = options.once;
    // One session means one client.
    config.max_clients = options.once ? 1 : 4;
    config.stop_on_signals = true;
    config.identity = ptpcam::IdentityOf(camera);
    // The camera's state lasts the run: what one client sets, the next sees.
    CameraState state(camera);
    config.sessions = Session::Factory(state);
    if (options.verbose) {
        config.log = Say;
    }
    Server server(std::move(config));
    if (!server.Listen(&error)) {
        Say(error);
        return 1;
    }
    Say("serving \"" + options.model + "\" (" + std::to_string(camera.property_codes().size()) +
        " properties) on " + Address(options.host, server.port()));

    // A closed standard error must not end the server; sockets send with
    // MSG_NOSIGNAL already.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction old_pipe {};
    sigaction(SIGPIPE, &ignore, &old_pipe);
    server.Run();
    sigaction(SIGPIPE, &old_pipe, nullptr);
    return 0;
}

}  // namespace serve
}  // namespace camdata
