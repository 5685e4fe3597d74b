// What the control asks around a camera that is on the USB bus only (the
// second and later --model of a run): no PTP/IP server of its own, so no
// PTP/IP clients and no events sent on one. Its USB hosts take the events
// on their next interrupt transfer by themselves. The power switch is the
// camera's own: switched off, it refuses the shutter and settings from the
// control, as a camera served on PTP/IP does.
#ifndef CAMDATA_PTPCAM_SERVE_BUS_CAMERA_HOST_H
#define CAMDATA_PTPCAM_SERVE_BUS_CAMERA_HOST_H

#include <string>
#include <utility>
#include <vector>

#include "ptpcam/control/camera_control.h"

namespace camdata::ptpcam::serve {

class BusCameraHost : public CameraHost {
public:
    // What plugs the camera's cable in and pulls it out (its place on the
    // run's bus).
    void set_plug(ServerHost::Plug plug) { plug_ = std::move(plug); }
    void DeliverEvents() override {}
    void SetPowered(bool on) override { powered_ = on; }
    bool powered() const override { return powered_; }
    std::vector<ClientInfo> Clients() const override { return {}; }
    std::vector<SentEvent> SentEvents() const override { return {}; }
    bool SetPlugged(bool plugged, std::string *why) override
    {
        return plug_ ? plug_(plugged, why) : CameraHost::SetPlugged(plugged, why);
    }

private:
    ServerHost::Plug plug_;
    bool powered_ = true;
};

}  // namespace camdata::ptpcam::serve

#endif  // CAMDATA_PTPCAM_SERVE_BUS_CAMERA_HOST_H
