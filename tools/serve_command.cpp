#include "tools/serve_command.h"

#include <csignal>
#include <cstdio>
#include <string>

#include "ptpcam/camera.h"
#include "ptpcam/library_property_source.h"
#include "ptpcam/transport/server.h"
#include "tools/serve_options.h"

namespace camdata {
namespace serve {
namespace {

using ptpcam::EmulatedCamera;
using ptpcam::LibraryPropertySource;
using ptpcam::Server;
using ptpcam::ServerConfig;

Server *g_serving = nullptr;

extern "C" void StopServing(int)
{
    if (g_serving != nullptr) {
        g_serving->Stop();
    }
}

void Say(const std::string &line)
{
    std::fprintf(stderr, "camdata serve: %s\n", line.c_str());
    std::fflush(stderr);
}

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
    if (options.verbose) {
        config.log = Say;
    }
    Server server(camera, config);
    if (!server.Listen(&error)) {
        Say(error);
        return 1;
    }
    Say("serving \"" + options.model + "\" (" + std::to_string(camera.property_codes().size()) +
        " properties) on " + Address(options.host, server.port()));

    g_serving = &server;
    // A closed standard error must not end the server; sockets send with
    // MSG_NOSIGNAL already.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction old_pipe {};
    sigaction(SIGPIPE, &ignore, &old_pipe);
    struct sigaction stop {};
    stop.sa_handler = StopServing;
    sigemptyset(&stop.sa_mask);
    struct sigaction old_int {};
    struct sigaction old_term {};
    sigaction(SIGINT, &stop, &old_int);
    sigaction(SIGTERM, &stop, &old_term);
    server.Run();
    sigaction(SIGINT, &old_int, nullptr);
    sigaction(SIGTERM, &old_term, nullptr);
    sigaction(SIGPIPE, &old_pipe, nullptr);
    g_serving = nullptr;
    return 0;
}

}  // namespace serve
}  // namespace camdata
