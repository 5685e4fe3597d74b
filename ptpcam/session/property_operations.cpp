// GetDevicePropDesc, GetDevicePropValue, SetDevicePropValue and
// ResetDevicePropValue, over the camera's settings.
#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/session/camera_state.h"
#include "ptpcam/session/handlers.h"

namespace camdata {
namespace ptpcam {
namespace {

// ResetDevicePropValue's parameter for every property.
constexpr std::uint32_t kAllProperties = 0xFFFFFFFF;

// A device property code travels in a 32-bit parameter; only 16-bit codes
// exist, so one with high bits set names no property.
bool PropertyCode(const OperationCall &call, std::uint16_t *code)
{
    const std::uint32_t param = call.request.Param(0);
    if (param > 0xFFFF) {
        return false;
    }
    *code = static_cast<std::uint16_t>(param);
    return true;
}

void AnnounceChange(OperationCall &call, std::uint16_t code)
{
    call.state.events().Post(
        CameraEvent{kEvDevicePropChanged, call.request.transaction_id, {std::uint32_t{code}}});
}

// A dataset of the property that the request names, from `read`.
Reply PropertyData(OperationCall &call,
                   bool (Settings::*read)(std::uint16_t, std::vector<std::uint8_t> *) const)
{
    std::uint16_t code = 0;
    std::vector<std::uint8_t> wire;
    if (!PropertyCode(call, &code) || !(call.state.settings().*read)(code, &wire)) {
        return Respond(kRcDevicePropNotSupported);
    }
    return RespondWithData(std::move(wire));
}

}  // namespace

Reply GetDevicePropDesc(OperationCall &call)
{
    return PropertyData(call, &Settings::Describe);
}

Reply GetDevicePropValue(OperationCall &call)
{
    return PropertyData(call, &Settings::Value);
}

Reply SetDevicePropValue(OperationCall &call)
{
    std::uint16_t code = 0;
    if (!PropertyCode(call, &code)) {
        return Respond(kRcDevicePropNotSupported);
    }
    Settings &settings = call.state.settings();
    if (call.data_out_refused && settings.Settable(code)) {
        // More bytes than any value of the property: not a value of its type.
        return Respond(kRcInvalidDevicePropFormat);
    }
    const std::uint16_t result = settings.Set(code, call.data_out);
    if (result == kRcOk) {
        AnnounceChange(call, code);
    }
    return Respond(result);
}

Reply ResetDevicePropValue(OperationCall &call)
{
    Settings &settings = call.state.settings();
    if (call.request.Param(0) == kAllProperties) {
        for (std::uint16_t code : settings.SettableCodes()) {
            settings.Reset(code);
            AnnounceChange(call, code);
        }
        return Respond(kRcOk);
    }
    std::uint16_t code = 0;
    if (!PropertyCode(call, &code)) {
        return Respond(kRcDevicePropNotSupported);
    }
    const std::uint16_t result = settings.Reset(code);
    if (result == kRcOk) {
        AnnounceChange(call, code);
    }
    return Respond(result);
}

}  // namespace ptpcam
}  // namespace camdata
