/*
 * Tells the time as a base in tenths of a second plus the time source_ has run since that base was
 * taken; Set replaces the base, while ElapsedMs keeps counting from construction.
 */
#include "ptpcam/session/camera_clock.h"

#include <ctime>
#include <utility>

namespace camdata {
namespace ptpcam {

CameraClock::CameraClock(Source source) : source_(std::move(source))
{
    if (!source_) {
        source_ = [] { return std::chrono::steady_clock::now(); };
    }
    started_ = source_();
    set_at_ = started_;
    // The system time is read once, in whole seconds; after this only source_ moves the clock.
    set_tenths_ = static_cast<std::int64_t>(std::time(nullptr)) * 10;
}

bool CameraClock::Set(const std::string &text)
{
    PtpClockText read;
    if (!ReadPtpDateTime(text, &read)) {
        return false;
    }
    set_at_ = source_();
    set_tenths_ = read.unix_tenths;
    form_ = read;
    return true;
}

std::int64_t CameraClock::NowTenths() const
{
    const auto ran = std::chrono::duration_cast<std::chrono::milliseconds>(source_() - set_at_);
    // Whole tenths only: 1,250 ms after the base adds 12.
    return set_tenths_ + ran.count() / 100;
}

std::string CameraClock::Text() const
{
    return WritePtpDateTime(NowTenths(), form_);
}

CaptureTime CameraClock::Time() const
{
    return CaptureTimeFromUnix(NowTenths() / 10);
}

std::uint64_t CameraClock::ElapsedMs() const
{
    const auto ran = std::chrono::duration_cast<std::chrono::milliseconds>(source_() - started_);
    // A source that steps back gives 0, not a huge unsigned number.
    return ran.count() < 0 ? 0 : static_cast<std::uint64_t>(ran.count());
}

}  // namespace ptpcam
}  // namespace camdata
