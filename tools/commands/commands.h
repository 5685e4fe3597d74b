// The inspector's subcommands, one file each.
#ifndef CAMDATA_TOOLS_COMMANDS_COMMANDS_H
#define CAMDATA_TOOLS_COMMANDS_COMMANDS_H

#include <vector>

#include "tools/commands/command.h"

namespace camdata::tool {

const Command &ModelsCommand();
const Command &ShowCommand();
const Command &NamesCommand();
const Command &PropCommand();
const Command &PropsCommand();
const Command &ValueCommand();
const Command &ConnectCommand();

// All of them, in the order of `camdata --help`.
std::vector<const Command *> AllCommands();

}  // namespace camdata::tool

#endif  // CAMDATA_TOOLS_COMMANDS_COMMANDS_H
