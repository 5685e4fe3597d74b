// A replayed camera as the control channel drives it (control_target.h):
// what the recording backs works on the replay's state, the rest is
// refused with what the recording lacks.
//
//   state, events, operations, wait   the replay's state and records
//   fault, power, unplug/plug         as for a catalogue camera
//   set, battery, clock               a recorded property (BatteryLevel,
//                                     DateTime), checked against its
//                                     recorded description; DevicePropChanged
//   press-shutter                     the next recorded capture whose objects
//                                     are still to come: its events again
//   card remove/insert                the recorded storages, StoreRemoved /
//                                     StoreAdded for each
//   card fill                         refused: the storages hold what was
//                                     recorded
#ifndef CAMDATA_PTPCAM_REPLAY_REPLAY_CONTROL_H
#define CAMDATA_PTPCAM_REPLAY_REPLAY_CONTROL_H

#include <cstdint>
#include <string>

#include "ptpcam/control/control_target.h"
#include "ptpcam/replay/replayed_camera.h"

namespace camdata {
namespace ptpcam {
namespace replay {

class ReplayControl : public ControlTarget {
public:
    // `camera` must outlive the control.
    explicit ReplayControl(ReplayedCamera &camera) : camera_(camera) {}

    std::uint64_t Performed(std::uint16_t code) const override { return camera_.Performed(code); }
    void set_performed_watcher(PerformedWatcher watcher) override
    {
        camera_.set_performed_watcher(std::move(watcher));
    }
    FaultRules &faults() override { return camera_.faults(); }

    bool Supports(const ControlRequest &request, std::string *why) const override;

    bool PressShutter(std::string *why) override;
    bool SetProperty(std::uint16_t property, const nlohmann::json &value,
                     std::string *why) override;
    bool SetBattery(std::uint8_t level, std::string *why) override;
    bool MoveCard(bool insert, std::string *why) override;
    bool FillCard(std::uint64_t free, std::string *why) override;
    void PoweringOff() override {}
    bool Clock(const std::string *set, std::string *text, std::string *why) override;

    nlohmann::json State(const CameraHost &host) override;
    nlohmann::json Events(const CameraHost &host, std::uint64_t since) const override;
    nlohmann::json Operations(std::uint64_t since) const override;

private:
    ReplayedCamera &camera_;
};

}  // namespace replay
}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_REPLAY_REPLAY_CONTROL_H
