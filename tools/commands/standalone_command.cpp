/*
 * Holds the names and help texts of the commands that the inspector lists but does not run.
 */
#include "tools/commands/standalone_command.h"

namespace camdata::tool {

const std::vector<StandaloneCommand> &StandaloneCommands()
{
    // Static, so the returned reference stays valid after the call.
    static const std::vector<StandaloneCommand> kCommands = {
        {"serve",  "Serve a model's emulated properties to PTP/IP clients (camdata serve --help)",
                   "Serves a model as a PTP/IP test camera"},
        {"record", "Record a PTP/IP camera, by a walk of it or as a proxy (camdata record --help)",
                   "Records a PTP/IP camera"},
    };
    return kCommands;
}

}  // namespace camdata::tool
