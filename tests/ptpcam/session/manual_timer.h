// The camera's timer run by the test: it records each wait asked for and
// calls the pending call only when the test says, so that a capture's
// pictures are counted, not timed.
#ifndef CAMDATA_TESTS_PTPCAM_SESSION_MANUAL_TIMER_H
#define CAMDATA_TESTS_PTPCAM_SESSION_MANUAL_TIMER_H

#include <chrono>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "ptpcam/session/camera_timer.h"

namespace camdata {
namespace ptpcam {
namespace testing {

class ManualTimer : public CameraTimer {
public:
    void After(std::chrono::milliseconds wait, std::function<void()> due) override
    {
        waits.push_back(wait);
        pending_ = std::move(due);
    }
    void Cancel() override { pending_ = nullptr; }

    bool pending() const { return static_cast<bool>(pending_); }
    // Lets the pending wait pass; false when nothing was pending.
    bool Fire()
    {
        if (!pending_) {
            return false;
        }
        std::function<void()> due = std::move(pending_);
        pending_ = nullptr;
        due();
        return true;
    }
    // Lets every wait pass until none is pending; how many passed.
    std::size_t FireAll()
    {
        std::size_t fired = 0;
        while (fired < 10000 && Fire()) {
            ++fired;
        }
        return fired;
    }

    std::vector<std::chrono::milliseconds> waits;

private:
    std::function<void()> pending_;
};

}  // namespace testing
}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_TESTS_PTPCAM_SESSION_MANUAL_TIMER_H
