#include "ptpcam/session/camera_state.h"

#include <utility>

#include "ptpcam/ptp_codes.h"
#include "ptpcam/standard_properties.h"

namespace camdata {
namespace ptpcam {

CameraState::CameraState(const EmulatedCamera &camera, CameraSetup setup)
    : camera_(camera), setup_(std::move(setup)), settings_(camera)
{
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
