// What the control channel's requests do to the camera: the body's
// shutter, a dial turned, the battery, the card, the power switch, the
// fault rules, and what a test reads back (the state, the events sent, a
// wait for the host's next operation). Each request goes to its command's
// handler (control_commands.h); the control itself holds a wait.
//
// Socket-free: a request in, a JSON reply out (through `done`, at once for
// every request but wait). A refused request changes nothing and gets
// {"ok": false, "error": "..."}; every other gets {"ok": true, ...}. A
// change is announced to the clients as the camera's own events
// (transaction id 0) and sent at once.
//
// Runs in the server's thread, like the sessions, over the same state.
#ifndef CAMDATA_PTPCAM_CONTROL_CAMERA_CONTROL_H
#define CAMDATA_PTPCAM_CONTROL_CAMERA_CONTROL_H

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "ptpcam/control/control_request.h"
#include "ptpcam/control/control_target.h"
#include "ptpcam/session/camera_state.h"
#include "ptpcam/ptpip/server.h"

namespace camdata {
namespace ptpcam {

// BatteryLevel's property code, announced by `battery`.
constexpr std::uint16_t kBatteryLevelProperty = 0x5001;

// What the control asks of the server around the camera (Server, or a
// test's own).
class CameraHost {
public:
    virtual ~CameraHost() = default;
    virtual void DeliverEvents() = 0;
    virtual void SetPowered(bool on) = 0;
    virtual bool powered() const = 0;
    virtual std::vector<ClientInfo> Clients() const = 0;
    virtual std::vector<SentEvent> SentEvents() const = 0;
    // Plugs the camera's USB cable in or pulls it out; false with the
    // reason (a camera not on USB has none).
    virtual bool SetPlugged(bool plugged, std::string *why)
    {
        static_cast<void>(plugged);
        *why = "the camera is not on USB (serve --usb)";
        return false;
    }
};

// A CameraHost over a Server.
class ServerHost : public CameraHost {
public:
    explicit ServerHost(Server &server) : server_(server) {}
    void DeliverEvents() override { server_.DeliverEvents(); }
    void SetPowered(bool on) override { server_.SetPowered(on); }
    bool powered() const override { return server_.powered(); }
    std::vector<ClientInfo> Clients() const override { return server_.Clients(); }
    std::vector<SentEvent> SentEvents() const override { return server_.SentEvents(); }
    // What plugs the cable in and pulls it out (the run's USB bus); none:
    // the camera is not on USB.
    using Plug = std::function<bool(bool plugged, std::string *why)>;
    void set_plug(Plug plug) { plug_ = std::move(plug); }
    bool SetPlugged(bool plugged, std::string *why) override
    {
        return plug_ ? plug_(plugged, why) : CameraHost::SetPlugged(plugged, why);
    }

private:
    Server &server_;
    Plug plug_;
};

class CameraControl {
public:
    using Done = std::function<void(const nlohmann::json &reply)>;

    // The control of the model camera over `state`; `state` and `host`
    // must outlive the control.
    CameraControl(CameraState &state, CameraHost &host);
    // The control of any camera (a replayed one); `camera` and `host` must
    // outlive the control.
    CameraControl(ControlTarget &camera, CameraHost &host);
    ~CameraControl();
    CameraControl(const CameraControl &) = delete;
    CameraControl &operator=(const CameraControl &) = delete;

    // Carries out `request`. A wait's `done` is called once the host has
    // performed the operation (or by TimeOut, or never after CancelWait).
    // Each `waiter` (a control client's number; 0 for a sole user) holds
    // one wait at a time; the waits of several wait side by side.
    void Execute(const ControlRequest &request, Done done, std::uint32_t waiter = 0);
    // Whether any wait is pending; whether the waiter's is.
    bool waiting() const { return !waits_.empty(); }
    bool waiting(std::uint32_t waiter) const { return waits_.count(waiter) != 0; }
    // Ends the waiter's pending wait with a refusal that says it timed out.
    void TimeOut(std::uint32_t waiter = 0);
    // Forgets the waiter's pending wait (its client has gone).
    void CancelWait(std::uint32_t waiter = 0);
    // Forgets every pending wait.
    void CancelWaits() { waits_.clear(); }

    // Called after every operation a host performed, after the wait has
    // looked at it (the scenario's triggers); null: none.
    using PerformedListener = std::function<void(std::uint16_t code)>;
    void set_performed_listener(PerformedListener listener) { listener_ = std::move(listener); }
    ControlTarget &camera() { return camera_; }

private:
    void Performed(std::uint16_t code, std::uint16_t response);
    void Watch();

    std::unique_ptr<ControlTarget> model_;  // the model's, when made here
    ControlTarget &camera_;
    CameraHost &host_;
    struct Wait {
        Done done;
        nlohmann::json id;
        std::uint16_t operation = 0;
        std::uint64_t target = 0;
        std::uint32_t timeout_ms = 0;
    };
    std::map<std::uint32_t, Wait> waits_;  // by waiter
    PerformedListener listener_;
};

// The control of the camera `request` is for (its "camera", from 1) among
// a run's `controls`, in order; null, with the refusal in *refusal, for a
// number past them.
CameraControl *ControlFor(const std::vector<CameraControl *> &controls,
                          const ControlRequest &request, nlohmann::json *refusal);

// A reply's text: one line, invalid UTF-8 replaced.
std::string ReplyLine(const nlohmann::json &reply);

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_CONTROL_CAMERA_CONTROL_H
