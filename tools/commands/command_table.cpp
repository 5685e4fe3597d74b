/*
 * Lists the subcommands that the inspector looks up by name and shows in help.
 */
#include "tools/commands/commands.h"

namespace camdata::tool {

std::vector<const Command *> AllCommands()
{
    return {&ModelsCommand(), &ShowCommand(),  &NamesCommand(),  &PropCommand(),
            &PropsCommand(),  &ValueCommand(), &ConnectCommand()};
}

}  // namespace camdata::tool
