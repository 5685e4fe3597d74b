// camdata: the inspector. Prints what the library answers, and nothing of a
// failed run but one line on standard error.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "tools/inspector.h"
#if defined(CAMDATA_HAVE_SERVE)
#include "ptpcam/serve/serve_run.h"
#endif

int main(int argc, char **argv)
{
#if defined(CAMDATA_HAVE_SERVE)
    // The server runs until it is stopped and prints as it goes, so it does
    // not take the build-then-print shape of the other subcommands.
    const char *program = argc > 0 && argv[0] != nullptr ? argv[0] : "";
    if (argc >= 2 && std::string(argv[1]) == "serve") {
        return camdata::serve::RunServe(program, argc - 1, argv + 1);
    }
    if (argc == 3 && std::string(argv[1]) == "help" && std::string(argv[2]) == "serve") {
        char help[] = "--help";
        char *serve_help[] = {argv[2], help, nullptr};
        return camdata::serve::RunServe(program, 2, serve_help);
    }
#endif
    camdata::tool::Outcome outcome;
    try {
        std::vector<std::string> arguments;
        for (int i = 1; i < argc; ++i) {
            arguments.emplace_back(argv[i]);
        }
        outcome = camdata::tool::RunInspector(argc > 0 && argv[0] != nullptr ? argv[0] : "",
                                             arguments);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "camdata: %s\n", error.what());
        return camdata::tool::kExitRefused;
    }
    if (outcome.status != camdata::tool::kExitSuccess) {
        std::fprintf(stderr, "%s\n", outcome.error.c_str());
        return outcome.status;
    }
    if (std::fwrite(outcome.out.data(), 1, outcome.out.size(), stdout) != outcome.out.size() ||
        std::fflush(stdout) != 0) {
        std::fprintf(stderr, "camdata: standard output could not be written\n");
        return camdata::tool::kExitRefused;
    }
    return camdata::tool::kExitSuccess;
}
