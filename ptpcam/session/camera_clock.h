// The camera's clock: the date and time it stamps its pictures with
// (DateTime, 0x5011), and the time since it started that its records
// carry. It runs in real time from whatever a host or a test set it to,
// as a camera's clock does, and keeps the form it was set in (tenths, a
// zone). The time source is steady (a changed system clock moves nothing);
// a socket-free test gives its own.
#ifndef CAMDATA_PTPCAM_SESSION_CAMERA_CLOCK_H
#define CAMDATA_PTPCAM_SESSION_CAMERA_CLOCK_H

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "ptpcam/images/capture_time.h"

namespace camdata {
namespace ptpcam {

class CameraClock {
public:
    using Source = std::function<std::chrono::steady_clock::time_point()>;

    // A clock that reads the system's time now, and runs from there on
    // `source` (null: the steady clock).
    explicit CameraClock(Source source = nullptr);

    // Sets the date and time from a PTP DateTime string (capture_time.h);
    // false, with nothing changed, for text not of that form.
    bool Set(const std::string &text);
    // The date and time now, in the form it was last set in.
    std::string Text() const;
    // The date and time now, to the second.
    CaptureTime Time() const;
    // Milliseconds since the clock was made.
    std::uint64_t ElapsedMs() const;

private:
    std::int64_t NowTenths() const;

    Source source_;
    std::chrono::steady_clock::time_point started_;
    std::chrono::steady_clock::time_point set_at_;
    std::int64_t set_tenths_ = 0;
    PtpClockText form_;
};

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_SESSION_CAMERA_CLOCK_H
