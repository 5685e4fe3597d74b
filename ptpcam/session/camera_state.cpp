#include "ptpcam/session/camera_state.h"

#include <iterator>
#include <utility>
#include <vector>

#include "ptpcam/ptp/ptp_codes.h"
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

CameraState::CameraState(const EmulatedCamera &camera, CameraSetup setup)
    : camera_(camera),
      device_info_(SessionDeviceInfo(camera)),
      setup_(std::move(setup)),
      settings_(camera)
{
}

void CameraState::NotePerformed(std::uint16_t code, std::uint16_t response)
{
    ++performed_[code];
    if (watcher_) {
        watcher_(code, response);
    }
}

std::uint64_t CameraState::Performed(std::uint16_t code) const
{
    const auto found = performed_.find(code);
    return found == performed_.end() ? 0 : found->second;
}

std::optional<std::uint8_t> CameraState::BatteryLevel() const
{
    std::vector<std::uint8_t> value;
    if (!settings_.Value(kPropBatteryLevel, &value) || value.size() != 1) {
        return std::nullopt;
    }
    return value[0];
}

std::uint16_t CameraState::SetBatteryLevel(std::uint8_t level)
{
    const std::uint16_t result = settings_.Change(kPropBatteryLevel, {level});
    if (result == kRcOk) {
        events_.Post(CameraEvent{kEvDevicePropChanged, 0, {kPropBatteryLevel}});
    }
    return result;
}

}  // namespace ptpcam
}  // namespace camdata
