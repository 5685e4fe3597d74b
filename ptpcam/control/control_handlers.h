// The handlers of the control channel's commands (control_commands.h), one
// per row but wait's, each a ControlHandler. A change is announced to the
// clients as the camera's own events (transaction id 0); the control sends
// them once the handler has returned.
#ifndef CAMDATA_PTPCAM_CONTROL_CONTROL_HANDLERS_H
#define CAMDATA_PTPCAM_CONTROL_CONTROL_HANDLERS_H

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "ptpcam/control/control_commands.h"

namespace camdata {
namespace ptpcam {

// The replies: {"ok": true}, and {"ok": false, "error": why}.
nlohmann::json OkReply();
nlohmann::json RefusedReply(const std::string &why);
// A response code as a reply names it: "0x2019 DeviceBusy".
std::string ResponseText(std::uint16_t response);

nlohmann::json PressShutter(ControlCall &call);
nlohmann::json SetProperty(ControlCall &call);
nlohmann::json SetBattery(ControlCall &call);
nlohmann::json MoveOrFillCard(ControlCall &call);  // remove, insert, fill
nlohmann::json SwitchPower(ControlCall &call);
nlohmann::json PlugOrUnplug(ControlCall &call);  // the camera's USB cable
nlohmann::json AddOrClearFaults(ControlCall &call);
nlohmann::json ReportState(ControlCall &call);
nlohmann::json ReportEvents(ControlCall &call);
nlohmann::json ReportOperations(ControlCall &call);
nlohmann::json ReadOrSetClock(ControlCall &call);

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_CONTROL_CONTROL_HANDLERS_H
