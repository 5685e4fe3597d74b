// The manual page camdata(1) and the bash completion of the inspector,
// made from the same table of subcommands and options as `camdata --help`,
// so that neither can fall behind it.
#ifndef CAMDATA_TOOLS_SHELL_SHELL_FILES_H
#define CAMDATA_TOOLS_SHELL_SHELL_FILES_H

#include <string>
#include <vector>

#include "tools/commands/arguments.h"

namespace camdata::tool {

// `camdata serve`, where the build has it: its help text and its options.
struct ServeDescription {
    std::string usage;
    std::vector<OptionRow> options;
};

// The page in man(7) markup. A null `serve` says that this build has none.
std::string ManPage(const ServeDescription *serve);

// A bash script that defines the completion of `camdata`: the subcommands,
// each one's options, file names for `connect`, folders for `serve
// --files`, subcommands after `help`.
std::string BashCompletion(const ServeDescription *serve);

}  // namespace camdata::tool

#endif  // CAMDATA_TOOLS_SHELL_SHELL_FILES_H
