#include "ptpcam/control/control_handlers.h"

#include <cstdint>
#include <string>

#include "ptpcam/control/camera_control.h"
#include "ptpcam/control/control_request.h"
#include "ptpcam/control/control_target.h"
#include "ptpcam/ptp/ptp_codes.h"

namespace camdata {
namespace ptpcam {
namespace {

using nlohmann::json;
using Kind = ControlRequest::Kind;

bool Connected(const CameraHost &host, std::uint32_t number)
{
    for (const ClientInfo &client : host.Clients()) {
        if (client.number == number) {
            return true;
        }
    }
    return false;
}

json Done(bool done, const std::string &why)
{
    return done ? OkReply() : RefusedReply(why);
}

json AddFault(ControlCall &call)
{
    const ControlRequest &request = call.request;
    // A rule for one client lasts as long as that client: one for a number
    // no client has now would never meet anything.
    if (request.client.kind == FaultClient::Kind::kNumber &&
        !Connected(call.host, request.client.number)) {
        return RefusedReply("no client " + std::to_string(request.client.number) +
                       " is connected (\"state\" lists them in \"clients\"); \"next\" is "
                       "for the next client to connect");
    }
    std::string why;
    if (!call.camera.faults().Add(request.rule, request.client, &why)) {
        return RefusedReply(why);
    }
    return OkReply();
}

json ClearFaults(ControlCall &call)
{
    FaultRules &faults = call.camera.faults();
    std::size_t cleared = faults.rules().size();
    if (call.request.client.kind == FaultClient::Kind::kEvery) {
        faults.Clear();
    } else {
        cleared = faults.Clear(call.request.client);
    }
    json reply = OkReply();
    reply["cleared"] = cleared;
    return reply;
}

}  // namespace

json OkReply()
{
    return json{{"ok", true}};
}

json RefusedReply(const std::string &why)
{
    return json{{"ok", false}, {"error", why}};
}

std::string ResponseText(std::uint16_t response)
{
    const char *name = ResponseName(response);
    return HexCode(response) + (name != nullptr ? std::string(" ") + name : std::string());
}

json PressShutter(ControlCall &call)
{
    if (!call.host.powered()) {
        return RefusedReply("the camera is switched off");
    }
    std::string why;
    return Done(call.camera.PressShutter(&why), why);
}

json SetProperty(ControlCall &call)
{
    if (!call.host.powered()) {
        return RefusedReply("the camera is switched off");
    }
    std::string why;
    return Done(call.camera.SetProperty(call.request.property, call.request.value, &why), why);
}

json SetBattery(ControlCall &call)
{
    std::string why;
    return Done(call.camera.SetBattery(call.request.level, &why), why);
}

json MoveOrFillCard(ControlCall &call)
{
    std::string why;
    const bool done = call.request.kind == Kind::kCardFill
                          ? call.camera.FillCard(call.request.free, &why)
                          : call.camera.MoveCard(call.request.kind == Kind::kCardInsert, &why);
    return Done(done, why);
}

json SwitchPower(ControlCall &call)
{
    const bool on = call.request.kind == Kind::kPowerOn;
    if (call.host.powered() == on) {
        return RefusedReply(on ? "the camera is already on" : "the camera is already off");
    }
    if (!on) {
        call.camera.PoweringOff();
    }
    call.host.SetPowered(on);
    return OkReply();
}

json PlugOrUnplug(ControlCall &call)
{
    std::string why;
    if (!call.host.SetPlugged(call.request.kind == Kind::kPlug, &why)) {
        return RefusedReply(why);
    }
    return OkReply();
}

json AddOrClearFaults(ControlCall &call)
{
    return call.request.kind == Kind::kFaultAdd ? AddFault(call) : ClearFaults(call);
}

json ReportState(ControlCall &call)
{
    return call.camera.State(call.host);
}

json ReportEvents(ControlCall &call)
{
    return call.camera.Events(call.host, call.request.since);
}

json ReportOperations(ControlCall &call)
{
    return call.camera.Operations(call.request.since);
}

json ReadOrSetClock(ControlCall &call)
{
    std::string text;
    std::string why;
    if (!call.camera.Clock(call.request.set_clock ? &call.request.date : nullptr, &text, &why)) {
        return RefusedReply(why);
    }
    json reply = OkReply();
    reply["clock"] = text;
    return reply;
}

}  // namespace ptpcam
}  // namespace camdata
