#include "ptpcam/control/camera_control.h"

#include <exception>
#include <string>
#include <utility>

#include "ptpcam/control/camera_report.h"
#include "ptpcam/control/property_value.h"
#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/session/capture.h"
#include "ptpcam/session/operation_table.h"
#include "ptpcam/storage/object_store.h"

namespace camdata {
namespace ptpcam {
namespace {

using nlohmann::json;

// The camera's own changes belong to no host's transaction.
constexpr std::uint32_t kNoTransaction = 0;

json Ok()
{
    return json{{"ok", true}};
}

json Refused(const std::string &why)
{
    return json{{"ok", false}, {"error", why}};
}

std::string Named(std::uint16_t response)
{
    const char *name = ResponseName(response);
    return HexCode(response) + (name != nullptr ? std::string(" ") + name : std::string());
}

std::string OperationText(std::uint16_t code)
{
    const Operation *operation = FindOperation(code);
    return operation != nullptr ? operation->name : HexCode(code);
}

bool Connected(const CameraHost &host, std::uint32_t number)
{
    for (const ClientInfo &client : host.Clients()) {
        if (client.number == number) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string ReplyLine(const json &reply)
{
    return reply.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
}

CameraControl::CameraControl(CameraState &state, CameraHost &host) : state_(state), host_(host)
{
    state_.set_performed_watcher([this](std::uint16_t code, std::uint16_t response) {
        Performed(code, response);
        if (listener_) {
            listener_(code);
        }
    });
}

CameraControl::~CameraControl()
{
    state_.set_performed_watcher(nullptr);
}

void CameraControl::Execute(const ControlRequest &request, Done done)
{
    if (request.kind == ControlRequest::Kind::kWait) {
        if (waiting()) {
            json reply = Refused("a wait is already pending");
            if (!request.id.is_null()) {
                reply["id"] = request.id;
            }
            done(reply);
            return;
        }
        wait_done_ = std::move(done);
        wait_id_ = request.id;
        wait_operation_ = request.operation;
        wait_timeout_ms_ = request.timeout_ms;
        const std::uint64_t so_far = state_.Performed(request.operation);
        wait_target_ = request.count != 0 ? request.count : so_far + 1;
        if (so_far >= wait_target_) {
            Performed(request.operation, 0);
        }
        return;
    }
    json reply;
    try {
        reply = Perform(request);
    } catch (const std::exception &) {
        // Memory ran out, most likely: the request fails, the camera goes on.
        reply = Refused("out of memory");
    }
    if (!request.id.is_null()) {
        reply["id"] = request.id;
    }
    host_.DeliverEvents();
    done(reply);
}

void CameraControl::Performed(std::uint16_t code, std::uint16_t response)
{
    if (!wait_done_ || code != wait_operation_ || state_.Performed(code) < wait_target_) {
        return;
    }
    json reply = Ok();
    reply["operation"] = OperationText(code);
    reply["count"] = state_.Performed(code);
    if (response != 0) {
        reply["response"] = Named(response);
    }
    if (!wait_id_.is_null()) {
        reply["id"] = wait_id_;
    }
    Done done = std::move(wait_done_);
    wait_done_ = nullptr;
    done(reply);
}

void CameraControl::TimeOut()
{
    if (!wait_done_) {
        return;
    }
    json reply = Refused("timed out after " + std::to_string(wait_timeout_ms_) +
                         " ms waiting for " + OperationText(wait_operation_) + " (performed " +
                         std::to_string(state_.Performed(wait_operation_)) + " times)");
    if (!wait_id_.is_null()) {
        reply["id"] = wait_id_;
    }
    Done done = std::move(wait_done_);
    wait_done_ = nullptr;
    done(reply);
}

void CameraControl::CancelWait()
{
    wait_done_ = nullptr;
}

json CameraControl::Perform(const ControlRequest &request)
{
    using Kind = ControlRequest::Kind;
    EventQueues &events = state_.events();
    switch (request.kind) {
    case Kind::kPressShutter: {
        if (!host_.powered()) {
            return Refused("the camera is switched off");
        }
        const std::uint16_t result = CaptureImage(state_, 0, kNoTransaction);
        return result == kRcOk ? Ok() : Refused("the capture failed: " + Named(result));
    }
    case Kind::kSet: {
        if (!host_.powered()) {
            return Refused("the camera is switched off");
        }
        std::vector<std::uint8_t> description;
        if (!state_.settings().Describe(request.property, &description) ||
            description.size() < 4) {
            return Refused("property " + HexCode(request.property) + " refused: " +
                           Named(kRcDevicePropNotSupported));
        }
        const std::uint16_t type =
            static_cast<std::uint16_t>(description[2] | (description[3] << 8));
        std::vector<std::uint8_t> wire;
        std::string why;
        if (!PropertyValueToWire(type, request.value, &wire, &why)) {
            return Refused("property " + HexCode(request.property) + ": " + why);
        }
        const std::uint16_t result = state_.settings().Set(request.property, wire);
        if (result != kRcOk) {
            return Refused("property " + HexCode(request.property) + " refused: " + Named(result));
        }
        events.Post(CameraEvent{kEvDevicePropChanged, kNoTransaction, {request.property}});
        return Ok();
    }
    case Kind::kBattery: {
        // BatteryLevel as the camera holds it; the change is announced there.
        const std::uint16_t result = state_.SetBatteryLevel(request.level);
        if (result != kRcOk) {
            return Refused("battery refused: " + Named(result));
        }
        return Ok();
    }
    case Kind::kCardRemove:
    case Kind::kCardInsert: {
        const bool insert = request.kind == Kind::kCardInsert;
        ObjectStore *card = state_.card();
        if (card == nullptr) {
            return Refused("the camera has no card");
        }
        if (state_.card_present() == insert) {
            return Refused(insert ? "the card is already in" : "the card is already out");
        }
        const std::vector<StorageId> storages = card->StorageIds();
        state_.set_card_present(insert);
        for (StorageId storage : storages) {
            events.Post(
                CameraEvent{insert ? kEvStoreAdded : kEvStoreRemoved, kNoTransaction, {storage}});
        }
        // A capture under way stops with the pictures already on the card.
        EndCapture(state_, true);
        return Ok();
    }
    case Kind::kCardFill: {
        // Something the host does not see takes the card's room (pictures
        // another camera left there): the free space the test asks for.
        ObjectStore *card = state_.card();
        if (card == nullptr || card->StorageIds().empty()) {
            return Refused("the camera has no card");
        }
        if (!state_.card_present()) {
            return Refused("the card is out");
        }
        const StorageId storage = card->StorageIds().front();
        std::uint64_t most = 0;
        const std::uint16_t result = card->Fill(storage, request.free, &most);
        if (result == kRcInvalidParameter) {
            return Refused("the card cannot have " + std::to_string(request.free) +
                           " bytes free: what it holds leaves " + std::to_string(most));
        }
        if (result != kRcOk) {
            return Refused("the card cannot be filled: " + Named(result));
        }
        events.Post(CameraEvent{kEvStorageInfoChanged, kNoTransaction, {storage}});
        return Ok();
    }
    case Kind::kPowerOff:
    case Kind::kPowerOn: {
        const bool on = request.kind == Kind::kPowerOn;
        if (host_.powered() == on) {
            return Refused(on ? "the camera is already on" : "the camera is already off");
        }
        // A capture under way stops with the pictures already on the card;
        // no one is left to be told.
        if (!on) {
            EndCapture(state_, false);
        }
        host_.SetPowered(on);
        return Ok();
    }
    case Kind::kFaultAdd: {
        // A rule for one client lasts as long as that client: one for a
        // number no client has now would never meet anything.
        if (request.client.kind == FaultClient::Kind::kNumber &&
            !Connected(host_, request.client.number)) {
            return Refused("no client " + std::to_string(request.client.number) +
                           " is connected (\"state\" lists them in \"clients\"); \"next\" is "
                           "for the next client to connect");
        }
        std::string why;
        if (!state_.faults().Add(request.rule, request.client, &why)) {
            return Refused(why);
        }
        return Ok();
    }
    case Kind::kFaultClear: {
        std::size_t cleared = state_.faults().rules().size();
        if (request.client.kind == FaultClient::Kind::kEvery) {
            state_.faults().Clear();
        } else {
            cleared = state_.faults().Clear(request.client);
        }
        json reply = Ok();
        reply["cleared"] = cleared;
        return reply;
    }
    case Kind::kState:
        return StateReport(state_, host_);
    case Kind::kEvents:
        return EventsReport(host_);
    case Kind::kWait:
        break;
    }
    return Refused("not a command here");
}

}  // namespace ptpcam
}  // namespace camdata
