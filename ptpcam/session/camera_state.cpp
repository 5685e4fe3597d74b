#include "ptpcam/session/camera_state.h"

#include <utility>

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

}  // namespace ptpcam
}  // namespace camdata
