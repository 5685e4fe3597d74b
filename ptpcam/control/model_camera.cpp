/*
 * Carries out the control channel's commands on the one CameraState it refers to, which the host
 * sessions' events, clock and properties also hang from. A change is checked first, then made,
 * then announced as an event under transaction 0. A refusal returns false with a reason in *why
 * and posts no event from here. The three reports at the end hand that same state, or its records,
 * to the report builders.
 */
#include "ptpcam/control/model_camera.h"

#include <vector>

#include "ptpcam/camera/standard_properties.h"
#include "ptpcam/control/camera_report.h"
#include "ptpcam/control/control_handlers.h"
#include "ptpcam/control/property_value.h"
#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/session/capture.h"
#include "ptpcam/storage/object_store.h"

namespace camdata {
namespace ptpcam {
namespace {

// The camera's own changes belong to no host's transaction.
constexpr std::uint32_t kNoTransaction = 0;

// Returns false so that a caller can write "result == kRcOk || Refuse(...)": on success the right
// side never runs and *why stays untouched.
bool Refuse(const std::string &text, std::string *why)
{
    *why = text;
    return false;
}

}  // namespace

bool ModelCamera::PressShutter(std::string *why)
{
    const std::uint16_t result = CaptureImage(state_, 0, kNoTransaction);
    return result == kRcOk || Refuse("the capture failed: " + ResponseText(result), why);
}

// Works in three steps: the property's description gives its DataType, the JSON value is converted
// to that type's wire form, and the settings take or refuse the bytes. A refusal at any step
// returns before the event is posted.
bool ModelCamera::SetProperty(std::uint16_t property, const nlohmann::json &value,
                              std::string *why)
{
    std::vector<std::uint8_t> description;
    // The size test guards the read of bytes 2 and 3 below; a description too short for them
    // counts as an unsupported property.
    if (!state_.settings().Describe(property, &description) || description.size() < 4) {
        return Refuse("property " + HexCode(property) + " refused: " +
                          ResponseText(kRcDevicePropNotSupported),
                      why);
    }
    // The DataType follows the two-byte property code, low byte first: bytes 04 00 give 0x0004, a
    // UINT16.
    const std::uint16_t type = static_cast<std::uint16_t>(description[2] | (description[3] << 8));
    std::vector<std::uint8_t> wire;
    std::string reason;
    if (!PropertyValueToWire(type, value, &wire, &reason)) {
        return Refuse("property " + HexCode(property) + ": " + reason, why);
    }
    const std::uint16_t result = state_.settings().Set(property, wire);
    if (result != kRcOk) {
        return Refuse("property " + HexCode(property) + " refused: " + ResponseText(result), why);
    }
    // Posted only after Set has accepted the value, so clients are not told of a change that was
    // refused.
    state_.events().Post(CameraEvent{kEvDevicePropChanged, kNoTransaction, {property}});
    return true;
}

bool ModelCamera::SetBattery(std::uint8_t level, std::string *why)
{
    // BatteryLevel as the camera holds it; the change is announced there.
    const std::uint16_t result = state_.SetBatteryLevel(level);
    return result == kRcOk || Refuse("battery refused: " + ResponseText(result), why);
}

bool ModelCamera::MoveCard(bool insert, std::string *why)
{
    ObjectStore *card = state_.card();
    if (card == nullptr) {
        return Refuse("the camera has no card", why);
    }
    // Moving the card to where it already is gets refused, so no store event is posted without a
    // real change.
    if (state_.card_present() == insert) {
        return Refuse(insert ? "the card is already in" : "the card is already out", why);
    }
    // The ids are read before the presence flag changes, so the list cannot depend on the new
    // state. Each storage then gets its own event.
    const std::vector<StorageId> storages = card->StorageIds();
    state_.set_card_present(insert);
    for (StorageId storage : storages) {
        state_.events().Post(
            CameraEvent{insert ? kEvStoreAdded : kEvStoreRemoved, kNoTransaction, {storage}});
    }
    // A capture under way stops with the pictures already on the card.
    EndCapture(state_, true);
    return true;
}

// Something the host does not see takes the card's room (pictures another
// camera left there): the free space the test asks for.
bool ModelCamera::FillCard(std::uint64_t free, std::string *why)
{
    ObjectStore *card = state_.card();
    if (card == nullptr || card->StorageIds().empty()) {
        return Refuse("the camera has no card", why);
    }
    if (!state_.card_present()) {
        return Refuse("the card is out", why);
    }
    // Only the first storage is filled, and the event below names that one alone. The empty list
    // was refused above, so front() is valid.
    const StorageId storage = card->StorageIds().front();
    std::uint64_t most = 0;
    const std::uint16_t result = card->Fill(storage, free, &most);
    // This code gets its own message because `most` then tells the caller the largest free space
    // that would work. Asking for 1000 bytes when `most` is 600 reports both numbers.
    if (result == kRcInvalidParameter) {
        return Refuse("the card cannot have " + std::to_string(free) +
                          " bytes free: what it holds leaves " + std::to_string(most),
                      why);
    }
    if (result != kRcOk) {
        return Refuse("the card cannot be filled: " + ResponseText(result), why);
    }
    state_.events().Post(CameraEvent{kEvStorageInfoChanged, kNoTransaction, {storage}});
    return true;
}

void ModelCamera::PoweringOff()
{
    // A capture under way stops with the pictures already on the card; no
    // one is left to be told.
    EndCapture(state_, false);
}

bool ModelCamera::Clock(const std::string *set, std::string *text, std::string *why)
{
    // With `set` null the clock is only read and no event is posted. When a time is given, *text
    // is filled after the change and so shows the new time; a refused time leaves *text as it was.
    if (set != nullptr) {
        if (state_.SetDateTime(*set) != kRcOk) {
            return Refuse("\"" + *set + "\" is not a date and time as PTP writes it "
                          "(YYYYMMDDThhmmss, optionally .s and a zone)",
                          why);
        }
        state_.events().Post(CameraEvent{kEvDevicePropChanged, kNoTransaction, {kPropDateTime}});
    }
    *text = state_.clock().Text();
    return true;
}

nlohmann::json ModelCamera::State(const CameraHost &host)
{
    return StateReport(state_, host);
}

nlohmann::json ModelCamera::Events(const CameraHost &host, std::uint64_t since) const
{
    return EventsReport(state_.events_record(), host, since);
}

nlohmann::json ModelCamera::Operations(std::uint64_t since) const
{
    return OperationsReport(state_.operations(), since);
}

}  // namespace ptpcam
}  // namespace camdata
