// The subcommands that run outside the inspector's build-then-print shape:
// they talk to cameras and print as they go (serve, record). A build with
// the test camera runs them before the inspector (tools/inspector_main.cpp);
// the inspector lists them beside its own, and in a build without the test
// camera says that they are absent.
#ifndef CAMDATA_TOOLS_COMMANDS_STANDALONE_COMMAND_H
#define CAMDATA_TOOLS_COMMANDS_STANDALONE_COMMAND_H

#include <string>
#include <vector>

#include "tools/commands/arguments.h"

namespace camdata::tool {

struct StandaloneCommand {
    const char *name;
    const char *summary;  // its line in `camdata --help`, where the build has it
    const char *absent;   // what it does, said where the build has none
};

// The rows, in the order of `camdata --help`.
const std::vector<StandaloneCommand> &StandaloneCommands();

// One such command as its own option table describes it, for the manual
// page and the completion.
struct StandaloneDescription {
    std::string name;
    std::string usage;  // its --help text
    std::vector<OptionRow> options;
};

}  // namespace camdata::tool

#endif  // CAMDATA_TOOLS_COMMANDS_STANDALONE_COMMAND_H
