// The catalogue's model camera as the control channel drives it: its
// state (camera_state.h), changed as the camera's body would change it.
#ifndef CAMDATA_PTPCAM_CONTROL_MODEL_CAMERA_H
#define CAMDATA_PTPCAM_CONTROL_MODEL_CAMERA_H

#include <cstdint>
#include <string>

#include "ptpcam/control/control_target.h"
#include "ptpcam/session/camera_state.h"

namespace camdata {
namespace ptpcam {

class ModelCamera : public ControlTarget {
public:
    // `state` must outlive the camera.
    explicit ModelCamera(CameraState &state) : state_(state) {}

    CameraState &state() { return state_; }

    std::uint64_t Performed(std::uint16_t code) const override { return state_.Performed(code); }
    void set_performed_watcher(PerformedWatcher watcher) override
    {
        state_.set_performed_watcher(std::move(watcher));
    }
    FaultRules &faults() override { return state_.faults(); }

    bool PressShutter(std::string *why) override;
    bool SetProperty(std::uint16_t property, const nlohmann::json &value,
                     std::string *why) override;
    bool SetBattery(std::uint8_t level, std::string *why) override;
    bool MoveCard(bool insert, std::string *why) override;
    bool FillCard(std::uint64_t free, std::string *why) override;
    void PoweringOff() override;
    bool Clock(const std::string *set, std::string *text, std::string *why) override;

    nlohmann::json State(const CameraHost &host) override;
    nlohmann::json Events(const CameraHost &host, std::uint64_t since) const override;
    nlohmann::json Operations(std::uint64_t since) const override;

private:
    CameraState &state_;
};

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_CONTROL_MODEL_CAMERA_H
