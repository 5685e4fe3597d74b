#include "tools/commands/commands.h"

namespace camdata_tool {

std::vector<const Command *> AllCommands()
{
    return {&ModelsCommand(), &ShowCommand(),  &NamesCommand(),  &PropCommand(),
            &PropsCommand(),  &ValueCommand(), &ConnectCommand()};
}

}  // namespace camdata_tool
