// The camera's own clock for what it does after it has answered (the
// pictures of a capture, made one capture time apart). Whoever runs the
// camera's thread provides it (the server's loop); its calls come on that
// thread, between the sessions' operations, never inside one.
#ifndef CAMDATA_PTPCAM_SESSION_CAMERA_TIMER_H
#define CAMDATA_PTPCAM_SESSION_CAMERA_TIMER_H

#include <chrono>
#include <functional>

namespace camdata {
namespace ptpcam {

class CameraTimer {
public:
    virtual ~CameraTimer() = default;
    // Calls `due` once `wait` has passed (0: as soon as the thread is
    // free), in place of any call still pending. What `due` posts is
    // delivered to the clients when it returns.
    virtual void After(std::chrono::milliseconds wait, std::function<void()> due) = 0;
    // Forgets the pending call, if any.
    virtual void Cancel() = 0;
};

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_SESSION_CAMERA_TIMER_H
