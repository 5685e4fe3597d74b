// `camdata serve` and `camdata help serve`: the test camera of
// ptpcam/serve/. It runs until it is stopped and prints as it goes, so it
// does not take the build-then-print shape of the other subcommands.
#ifndef CAMDATA_TOOLS_COMMANDS_CMD_SERVE_H
#define CAMDATA_TOOLS_COMMANDS_CMD_SERVE_H

#include "tools/commands/standalone_command.h"

namespace camdata::tool {

// Runs the camera when main's command line (argv[0] the program) is
// `serve ...` or `help serve`, and stores its exit code in *status; false,
// with nothing done, for any other.
bool RunServeCommand(int argc, char **argv, int *status);

// serve as its option table describes it.
StandaloneDescription DescribeServe();

}  // namespace camdata::tool

#endif  // CAMDATA_TOOLS_COMMANDS_CMD_SERVE_H
