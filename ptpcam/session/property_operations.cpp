// GetDevicePropDesc, GetDevicePropValue, SetDevicePropValue and
// ResetDevicePropValue, over the camera's settings.
//
// DateTime is the camera's running clock (camera_clock.h): read, it is
// the time now; set, it must be a date in PTP's form, else
// InvalidDevicePropValue.
#include <string>

#include "ptpcam/camera/standard_properties.h"
#include "ptpcam/images/capture_time.h"
#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/ptp/ptp_string.h"
#include "ptpcam/ptp/wire_reader.h"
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
    if (PropertyCode(call, &code) && code == kPropDateTime) {
        call.state.ShowClock();
    }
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
    std::string date;
    if (code == kPropDateTime && settings.Settable(code)) {
        // A string that is no date is refused here; anything that is no
        // string at all, by the settings' own check of its type.
        WireReader reader(call.data_out.data(), call.data_out.size());
        PtpClockText read;
        if (ReadPtpString(reader, &date) && reader.left() == 0 &&
            !ReadPtpDateTime(date, &read)) {
            return Respond(kRcInvalidDevicePropValue);
        }
    }
    const std::uint16_t result = settings.Set(code, call.data_out);
    if (result == kRcOk) {
        if (code == kPropDateTime) {
            call.state.SetDateTime(date);
        }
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
        call.state.ClockFromSettings();
        return Respond(kRcOk);
    }
    std::uint16_t code = 0;
    if (!PropertyCode(call, &code)) {
        return Respond(kRcDevicePropNotSupported);
    }
    const std::uint16_t result = settings.Reset(code);
    if (result == kRcOk) {
        if (code == kPropDateTime) {
            call.state.ClockFromSettings();
        }
        AnnounceChange(call, code);
    }
    return Respond(result);
}

}  // namespace ptpcam
}  // namespace camdata
