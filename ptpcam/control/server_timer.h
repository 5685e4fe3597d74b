// The camera's timer on the server's loop: what it calls runs in the
// server's thread, between the sessions' operations, and the events it
// posts are sent at once.
#ifndef CAMDATA_PTPCAM_CONTROL_SERVER_TIMER_H
#define CAMDATA_PTPCAM_CONTROL_SERVER_TIMER_H

#include <memory>

#include "ptpcam/session/camera_state.h"
#include "ptpcam/session/camera_timer.h"
#include "ptpcam/ptpip/server.h"

namespace camdata {
namespace ptpcam {

class ServerTimer : public CameraTimer {
public:
    // Becomes `state`'s timer until it goes; `state` and `server` must
    // outlive it.
    ServerTimer(CameraState &state, Server &server);
    ~ServerTimer() override;
    ServerTimer(const ServerTimer &) = delete;
    ServerTimer &operator=(const ServerTimer &) = delete;

    void After(std::chrono::milliseconds wait, std::function<void()> due) override;
    void Cancel() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_CONTROL_SERVER_TIMER_H
