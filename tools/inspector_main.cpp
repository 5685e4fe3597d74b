// camdata: the inspector. Prints what the library answers, and nothing of a
// failed run but one line on standard error.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "tools/inspector.h"
#if defined(CAMDATA_HAVE_SERVE)
#include "tools/commands/cmd_record.h"
#include "tools/commands/cmd_serve.h"
#endif

int main(int argc, char **argv)
{
#if defined(CAMDATA_HAVE_SERVE)
    int status = 0;
    // A true return means that the command took the line and its status is final. Record is asked
    // only when serve has declined, and the inspector only when both have.
    if (camdata::tool::RunServeCommand(argc, argv, &status) ||
        camdata::tool::RunRecordCommand(argc, argv, &status)) {
        return status;
    }
#endif
    camdata::tool::Outcome outcome;
    try {
        std::vector<std::string> arguments;
        for (int i = 1; i < argc; ++i) {
            arguments.emplace_back(argv[i]);
        }
        // argc may be 0 and argv[0] null, and a std::string must not be built from a null pointer.
        outcome = camdata::tool::RunInspector(argc > 0 && argv[0] != nullptr ? argv[0] : "",
                                             arguments);
    } catch (const std::exception &error) {
        // Nothing has reached standard output yet, since printing starts only after this block.
        std::fprintf(stderr, "camdata: %s\n", error.what());
        return camdata::tool::kExitRefused;
    }
    if (outcome.status != camdata::tool::kExitSuccess) {
        std::fprintf(stderr, "%s\n", outcome.error.c_str());
        return outcome.status;
    }
    // fwrite may only fill the buffer, so the flush is what brings out a full disk or closed
    // output while the status can still report it.
    if (std::fwrite(outcome.out.data(), 1, outcome.out.size(), stdout) != outcome.out.size() ||
        std::fflush(stdout) != 0) {
        std::fprintf(stderr, "camdata: standard output could not be written\n");
        return camdata::tool::kExitRefused;
    }
    return camdata::tool::kExitSuccess;
}
