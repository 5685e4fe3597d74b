#include "ptpcam/control/control_handlers.h"

#include <cstdint>
#include <string>
#include <vector>

#include "ptpcam/control/camera_control.h"
#include "ptpcam/control/camera_report.h"
#include "ptpcam/control/control_request.h"
#include "ptpcam/control/property_value.h"
#include "ptpcam/camera/standard_properties.h"
#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/session/capture.h"
#include "ptpcam/storage/object_store.h"

namespace camdata {
namespace ptpcam {
namespace {

using nlohmann::json;
using Kind = ControlRequest::Kind;

// The camera's own changes belong to no host's transaction.
constexpr std::uint32_t kNoTransaction = 0;

bool Connected(const CameraHost &host, std::uint32_t number)
{
    for (const ClientInfo &client : host.Clients()) {
        if (client.number == number) {
            return true;
        }
    }
    return false;
}

json MoveCard(ControlCall &call)
{
    CameraState &state = call.state;
    const bool insert = call.request.kind == Kind::kCardInsert;
    ObjectStore *card = state.card();
    if (card == nullptr) {
        return RefusedReply("the camera has no card");
    }
    if (state.card_present() == insert) {
        return RefusedReply(insert ? "the card is already in" : "the card is already out");
    }
    const std::vector<StorageId> storages = card->StorageIds();
    state.set_card_present(insert);
    for (StorageId storage : storages) {
        state.events().Post(
            CameraEvent{insert ? kEvStoreAdded : kEvStoreRemoved, kNoTransaction, {storage}});
    }
    // A capture under way stops with the pictures already on the card.
    EndCapture(state, true);
    return OkReply();
}

// Something the host does not see takes the card's room (pictures another
// camera left there): the free space the test asks for.
json FillCard(ControlCall &call)
{
    CameraState &state = call.state;
    ObjectStore *card = state.card();
    if (card == nullptr || card->StorageIds().empty()) {
        return RefusedReply("the camera has no card");
    }
    if (!state.card_present()) {
        return RefusedReply("the card is out");
    }
    const StorageId storage = card->StorageIds().front();
    std::uint64_t most = 0;
    const std::uint16_t result = card->Fill(storage, call.request.free, &most);
    if (result == kRcInvalidParameter) {
        return RefusedReply("the card cannot have " + std::to_string(call.request.free) +
                       " bytes free: what it holds leaves " + std::to_string(most));
    }
    if (result != kRcOk) {
        return RefusedReply("the card cannot be filled: " + ResponseText(result));
    }
    state.events().Post(CameraEvent{kEvStorageInfoChanged, kNoTransaction, {storage}});
    return OkReply();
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
    if (!call.state.faults().Add(request.rule, request.client, &why)) {
        return RefusedReply(why);
    }
    return OkReply();
}

json ClearFaults(ControlCall &call)
{
    FaultRules &faults = call.state.faults();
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
    const std::uint16_t result = CaptureImage(call.state, 0, kNoTransaction);
    return result == kRcOk ? OkReply() : RefusedReply("the capture failed: " + ResponseText(result));
}

json SetProperty(ControlCall &call)
{
    const std::uint16_t property = call.request.property;
    if (!call.host.powered()) {
        return RefusedReply("the camera is switched off");
    }
    std::vector<std::uint8_t> description;
    if (!call.state.settings().Describe(property, &description) || description.size() < 4) {
        return RefusedReply("property " + HexCode(property) + " refused: " +
                       ResponseText(kRcDevicePropNotSupported));
    }
    const std::uint16_t type = static_cast<std::uint16_t>(description[2] | (description[3] << 8));
    std::vector<std::uint8_t> wire;
    std::string why;
    if (!PropertyValueToWire(type, call.request.value, &wire, &why)) {
        return RefusedReply("property " + HexCode(property) + ": " + why);
    }
    const std::uint16_t result = call.state.settings().Set(property, wire);
    if (result != kRcOk) {
        return RefusedReply("property " + HexCode(property) + " refused: " + ResponseText(result));
    }
    call.state.events().Post(CameraEvent{kEvDevicePropChanged, kNoTransaction, {property}});
    return OkReply();
}

json SetBattery(ControlCall &call)
{
    // BatteryLevel as the camera holds it; the change is announced there.
    const std::uint16_t result = call.state.SetBatteryLevel(call.request.level);
    if (result != kRcOk) {
        return RefusedReply("battery refused: " + ResponseText(result));
    }
    return OkReply();
}

json MoveOrFillCard(ControlCall &call)
{
    return call.request.kind == Kind::kCardFill ? FillCard(call) : MoveCard(call);
}

json SwitchPower(ControlCall &call)
{
    const bool on = call.request.kind == Kind::kPowerOn;
    if (call.host.powered() == on) {
        return RefusedReply(on ? "the camera is already on" : "the camera is already off");
    }
    // A capture under way stops with the pictures already on the card; no
    // one is left to be told.
    if (!on) {
        EndCapture(call.state, false);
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
    return StateReport(call.state, call.host);
}

json ReportEvents(ControlCall &call)
{
    return EventsReport(call.state, call.host, call.request.since);
}

json ReportOperations(ControlCall &call)
{
    return OperationsReport(call.state, call.request.since);
}

json ReadOrSetClock(ControlCall &call)
{
    if (call.request.set_clock) {
        if (call.state.SetDateTime(call.request.date) != kRcOk) {
            return RefusedReply("\"" + call.request.date + "\" is not a date and time as PTP "
                                "writes it (YYYYMMDDThhmmss, optionally .s and a zone)");
        }
        call.state.events().Post(
            CameraEvent{kEvDevicePropChanged, kNoTransaction, {kPropDateTime}});
    }
    json reply = OkReply();
    reply["clock"] = call.state.clock().Text();
    return reply;
}

}  // namespace ptpcam
}  // namespace camdata
