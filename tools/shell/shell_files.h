// The manual page camdata(1) and the bash completion of the inspector,
// made from the same table of subcommands and options as `camdata --help`,
// so that neither can fall behind it.
#ifndef CAMDATA_TOOLS_SHELL_SHELL_FILES_H
#define CAMDATA_TOOLS_SHELL_SHELL_FILES_H

#include <string>
#include <vector>

#include "tools/commands/standalone_command.h"

namespace camdata::tool {

// The page in man(7) markup. `described` holds the standalone commands
// (StandaloneCommands()) that this build has; one it does not hold, the
// page says this build has none.
std::string ManPage(const std::vector<StandaloneDescription> &described);

// A bash script that defines the completion of `camdata`: the subcommands,
// each one's options, file names for `connect`, folders for `serve
// --files`, subcommands after `help`. The standalone commands are those
// in `described`.
std::string BashCompletion(const std::vector<StandaloneDescription> &described);

}  // namespace camdata::tool

#endif  // CAMDATA_TOOLS_SHELL_SHELL_FILES_H
