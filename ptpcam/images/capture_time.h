// The moment an image is taken, as a calendar date and time of day (UTC).
// Images, their EXIF and their ObjectInfo all state it from this one value,
// so that the same capture reads the same everywhere.
#ifndef CAMDATA_PTPCAM_IMAGES_CAPTURE_TIME_H
#define CAMDATA_PTPCAM_IMAGES_CAPTURE_TIME_H

#include <cstdint>
#include <string>

namespace camdata {
namespace ptpcam {

struct CaptureTime {
    std::uint16_t year = 2000;  // 1970 to 9999
    std::uint8_t month = 1;     // 1 to 12
    std::uint8_t day = 1;       // 1 to 31
    std::uint8_t hour = 0;      // 0 to 23
    std::uint8_t minute = 0;
    std::uint8_t second = 0;
};

// Seconds since 1970-01-01 00:00:00 UTC as a calendar time (proleptic
// Gregorian, no leap seconds). Times before 1970 read as 1970-01-01
// 00:00:00, times after 9999-12-31 23:59:59 as that moment.
CaptureTime CaptureTimeFromUnix(std::int64_t seconds);

// The inverse of CaptureTimeFromUnix for a valid calendar time.
std::int64_t UnixFromCaptureTime(const CaptureTime &time);

// "YYYY:MM:DD HH:MM:SS", the EXIF form (DateTime, DateTimeOriginal).
std::string ExifDateTime(const CaptureTime &time);

// "YYYYMMDDThhmmss", the PTP DateTime string form (CaptureDate,
// ModificationDate).
std::string PtpDateTime(const CaptureTime &time);

// A DateTime string as PTP writes it: "YYYYMMDDThhmmss", then optionally
// ".s" (tenths of a second), then optionally a zone: "Z" or "+hhmm" /
// "-hhmm". The clock keeps the time as given (the camera's local time);
// the zone is kept as text and written back as it came.
struct PtpClockText {
    std::int64_t unix_tenths = 0;  // the date and time, in tenths since 1970
    bool has_tenths = false;
    std::string zone;              // "", "Z" or "+hhmm" / "-hhmm"
};

// Reads `text` as above: a real calendar date of the years 1970 to 9999,
// hours 0-23, minutes and seconds 0-59, a zone of at most 14 hours. False
// for anything else (nothing more may follow).
bool ReadPtpDateTime(const std::string &text, PtpClockText *out);

// The inverse: `unix_tenths` in the form `form` was read in (its tenths
// written only when it had them, its zone as it was).
std::string WritePtpDateTime(std::int64_t unix_tenths, const PtpClockText &form);

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_IMAGES_CAPTURE_TIME_H
