#include "ptpcam/control/control_commands.h"

#include "ptpcam/control/control_handlers.h"
#include "ptpcam/control/control_parsers.h"

namespace camdata {
namespace ptpcam {

const std::vector<ControlCommand> &ControlCommands()
{
    using Kind = ControlRequest::Kind;
    // clang-format off
    //   name             fields                                parser                              handler           scenarios
    static const std::vector<ControlCommand> kTable = {
        {"press-shutter", {},                                   ParseNoFields<Kind::kPressShutter>, PressShutter,     true},
        {"set",           {"property", "value"},                ParseSet,                           SetProperty,      true},
        {"battery",       {"level"},                            ParseBattery,                       SetBattery,       true},
        {"card",          {"action", "free"},                   ParseCard,                          MoveOrFillCard,   true},
        {"power",         {"action"},                           ParsePower,                         SwitchPower,      true},
        {"unplug",        {},                                   ParseNoFields<Kind::kUnplug>,       PlugOrUnplug,     true},
        {"plug",          {},                                   ParseNoFields<Kind::kPlug>,         PlugOrUnplug,     true},
        {"fault",         {"action", "rule", "client"},         ParseFault,                         AddOrClearFaults, true},
        {"state",         {},                                   ParseNoFields<Kind::kState>,        ReportState,      false},
        {"events",        {"since"},                            ParseSince<Kind::kEvents>,          ReportEvents,     false},
        {"wait",          {"operation", "timeout_ms", "count"}, ParseWait,                          nullptr,          false},
        {"operations",    {"since"},                            ParseSince<Kind::kOperations>,      ReportOperations, false},
        {"clock",         {"set"},                              ParseClock,                         ReadOrSetClock,   true},
    };
    // clang-format on
    return kTable;
}

const ControlCommand *FindControlCommand(const std::string &name)
{
    for (const ControlCommand &command : ControlCommands()) {
        if (name == command.name) {
            return &command;
        }
    }
    return nullptr;
}

std::string ControlCommandList()
{
    std::string list;
    for (const ControlCommand &command : ControlCommands()) {
        list += list.empty() ? "" : ", ";
        list += command.name;
    }
    return list;
}

}  // namespace ptpcam
}  // namespace camdata
