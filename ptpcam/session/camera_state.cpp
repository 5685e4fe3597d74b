#include "ptpcam/session/camera_state.h"

#include <utility>

namespace camdata {
namespace ptpcam {

CameraState::CameraState(const EmulatedCamera &camera, CameraSetup setup)
    : camera_(camera), setup_(std::move(setup)), settings_(camera)
{
}

}  // namespace ptpcam
}  // namespace camdata
