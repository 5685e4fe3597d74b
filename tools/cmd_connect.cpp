// camdata connect: a record made through a device connection. Its place is
// kept here for the simulated camera; until that is wired in, the
// subcommand answers "not yet available".
#include "tools/commands.h"

namespace camdata_tool {
namespace {

Outcome Run(const Command &self, const ParsedArguments &)
{
    Outcome outcome;
    outcome.status = kExitUsage;
    outcome.error = std::string("camdata ") + self.name + ": not yet available";
    return outcome;
}

}  // namespace

const Command &ConnectCommand()
{
    static const Command command = {
        "connect",
        "Make a record through a simulated camera and show its items (not yet available)",
        "[DESCRIPTION-FILE]",
        "",
        {},
        {},
        {"DESCRIPTION-FILE"},
        0,
        Run,
    };
    return command;
}

}  // namespace camdata_tool
