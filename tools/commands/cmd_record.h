// `camdata record`: a recording of a camera on PTP/IP (ptpcam/record/).
// It talks to a camera and prints as it goes, so, like serve, it does not
// take the build-then-print shape of the other subcommands.
#ifndef CAMDATA_TOOLS_COMMANDS_CMD_RECORD_H
#define CAMDATA_TOOLS_COMMANDS_CMD_RECORD_H

#include "tools/commands/standalone_command.h"

namespace camdata::tool {

// Runs the recorder when main's command line (argv[0] the program) is
// `record ...` or `help record`, and stores its exit code in *status; false, with nothing
// done, for any other.
bool RunRecordCommand(int argc, char **argv, int *status);

// record as its option table describes it.
StandaloneDescription DescribeRecord();

}  // namespace camdata::tool

#endif  // CAMDATA_TOOLS_COMMANDS_CMD_RECORD_H
