// What the control channel's commands need of the camera they drive: the
// model camera of the catalogue (ModelCamera) or a replayed one
// (ptpcam/replay/replay_control.h). The handlers (control_handlers.cpp)
// check what is the server's (the power, the clients) and hand the rest
// here; the command table stays the one list of commands.
//
// Each change returns true, or false with a one-line reason in *why and
// the camera as it was: a replayed camera refuses what its recording
// cannot back ("the recording has no BatteryLevel property"). A change
// is announced to the clients as the camera's own events (transaction id
// 0); the control sends them once the handler has returned.
#ifndef CAMDATA_PTPCAM_CONTROL_CONTROL_TARGET_H
#define CAMDATA_PTPCAM_CONTROL_CONTROL_TARGET_H

#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "ptpcam/session/faults.h"

namespace camdata {
namespace ptpcam {

class CameraHost;
struct ControlRequest;

class ControlTarget {
public:
    virtual ~ControlTarget() = default;

    // How many times a host has performed `code` in this run.
    virtual std::uint64_t Performed(std::uint16_t code) const = 0;
    // Called after every operation a host performed (null: none).
    using PerformedWatcher = std::function<void(std::uint16_t code, std::uint16_t response)>;
    virtual void set_performed_watcher(PerformedWatcher watcher) = 0;
    // The rules every session of the camera consults.
    virtual FaultRules &faults() = 0;

    // Whether the camera can carry out `request`'s command at all, asked
    // of a scenario's steps before it starts; false with why.
    virtual bool Supports(const ControlRequest &request, std::string *why) const
    {
        static_cast<void>(request);
        static_cast<void>(why);
        return true;
    }

    // The body's shutter: one capture, as the host's InitiateCapture.
    virtual bool PressShutter(std::string *why) = 0;
    // `value` (as the control request gives it) into `property`, checked
    // against its description.
    virtual bool SetProperty(std::uint16_t property, const nlohmann::json &value,
                             std::string *why) = 0;
    virtual bool SetBattery(std::uint8_t level, std::string *why) = 0;
    virtual bool MoveCard(bool insert, std::string *why) = 0;
    virtual bool FillCard(std::uint64_t free, std::string *why) = 0;
    // The power is about to go off: what is under way stops.
    virtual void PoweringOff() = 0;
    // The clock's time in *text, first set from *set when not null.
    virtual bool Clock(const std::string *set, std::string *text, std::string *why) = 0;

    // The reports (camera_report.h): the state, the events, the operations.
    virtual nlohmann::json State(const CameraHost &host) = 0;
    virtual nlohmann::json Events(const CameraHost &host, std::uint64_t since) const = 0;
    virtual nlohmann::json Operations(std::uint64_t since) const = 0;
};

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_CONTROL_CONTROL_TARGET_H
