#include "ptpcam/session/camera_state.h"

#include <utility>
#include <vector>

#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/camera/standard_properties.h"

namespace camdata {
namespace ptpcam {

CameraState::CameraState(const EmulatedCamera &camera, CameraSetup setup)
    : camera_(camera), setup_(std::move(setup)), settings_(camera)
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
