/*
 * Holds what the sessions share and keeps its parts in step. The running clock and the stored
 * DateTime setting are separate, so ShowClock copies the first into the second and
 * ClockFromSettings goes the other way. Upload memory is one running total that HoldUpload raises
 * and ReleaseUpload lowers.
 */
#include "ptpcam/session/camera_state.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "ptpcam/images/capture_time.h"
#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/ptp/ptp_string.h"
#include "ptpcam/ptp/wire_reader.h"
#include "ptpcam/ptp/wire_writer.h"
#include "ptpcam/camera/standard_properties.h"
#include "ptpcam/session/operation_table.h"

namespace camdata {
namespace ptpcam {

namespace {

std::vector<std::uint8_t> SessionDeviceInfo(const EmulatedCamera &camera)
{
    std::vector<std::uint16_t> operations;
    for (const Operation &operation : Operations()) {
        operations.push_back(operation.code);
    }
    return camera.DeviceInfo(
        operations, std::vector<std::uint16_t>(std::begin(kCameraEvents), std::end(kCameraEvents)));
}

}  // namespace

// Members are built in the order the class declares them: setup_ must stay ahead of clock_, which
// takes its time source from it.
CameraState::CameraState(const EmulatedCamera &camera, CameraSetup setup)
    : camera_(camera),
      device_info_(SessionDeviceInfo(camera)),
      setup_(std::move(setup)),
      clock_(setup_.clock_source),
      settings_(camera)
{
    events_.set_clock(&clock_);
}

void CameraState::NotePerformed(OperationRecord record)
{
    performed_.Note(record, clock_.ElapsedMs());
}

void CameraState::ShowClock()
{
    std::vector<std::uint8_t> value;
    // The read only tests that the camera has the setting; the value itself is overwritten.
    if (settings_.Value(kPropDateTime, &value)) {
        settings_.Change(kPropDateTime, PtpStringBytes(clock_.Text()));
    }
}

std::uint16_t CameraState::SetDateTime(const std::string &text)
{
    PtpClockText read;
    // Checked before anything changes, so a refused text leaves both the clock and the setting
    // alone.
    if (!ReadPtpDateTime(text, &read)) {
        return kRcInvalidDevicePropValue;
    }
    clock_.Set(text);
    ShowClock();
    return kRcOk;
}

void CameraState::ClockFromSettings()
{
    std::vector<std::uint8_t> value;
    std::string text;
    if (settings_.Value(kPropDateTime, &value)) {
        WireReader reader(value.data(), value.size());
        // A value that does not read as a PTP string leaves the clock running as it was.
        if (ReadPtpString(reader, &text)) {
            clock_.Set(text);
        }
    }
}

std::uint64_t CameraState::Performed(std::uint16_t code) const
{
    return performed_.Count(code);
}

bool CameraState::UploadFits(std::uint64_t bytes, std::uint64_t giving_back) const
{
    // The min keeps the unsigned subtraction from wrapping when more is given back than is held.
    const std::uint64_t others = upload_held_ - std::min(upload_held_, giving_back);
    // Compared by subtraction, so a huge size cannot overflow a sum. With a budget of 100, 60 held
    // and 20 given back, others is 40: 60 bytes fit, 61 do not.
    return bytes <= setup_.upload_budget && others <= setup_.upload_budget - bytes;
}

bool CameraState::HoldUpload(std::uint64_t bytes, std::uint64_t giving_back)
{
    if (!UploadFits(bytes, giving_back)) {
        return false;
    }
    upload_held_ = upload_held_ - std::min(upload_held_, giving_back) + bytes;
    return true;
}

void CameraState::ReleaseUpload(std::uint64_t bytes)
{
    upload_held_ -= std::min(upload_held_, bytes);
}

std::optional<std::uint8_t> CameraState::BatteryLevel() const
{
    std::vector<std::uint8_t> value;
    // Any length but one byte counts as no level.
    if (!settings_.Value(kPropBatteryLevel, &value) || value.size() != 1) {
        return std::nullopt;
    }
    return value[0];
}

std::uint16_t CameraState::SetBatteryLevel(std::uint8_t level)
{
    const std::uint16_t result = settings_.Change(kPropBatteryLevel, {level});
    // Posted only once the setting has taken the level, so a refused one raises no event.
    if (result == kRcOk) {
        events_.Post(CameraEvent{kEvDevicePropChanged, 0, {kPropBatteryLevel}});
    }
    return result;
}

}  // namespace ptpcam
}  // namespace camdata
