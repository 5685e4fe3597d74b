/*
 * Converts between Unix seconds and calendar time in integer arithmetic, with no time zone or
 * locale, and prints the result in two forms. Both directions count years from 1 March, so that a
 * leap day falls at the end, and group them in eras of 400 years or 146097 days. A change to one
 * direction needs the matching change in the other.
 */
#include "ptpcam/images/capture_time.h"

#include <cstdio>

namespace camdata {
namespace ptpcam {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::int64_t kLastSecond = 253402300799;  // 9999-12-31 23:59:59

// Days since 1970-01-01 of a civil date (H. Hinnant's days_from_civil).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    // January and February count as the end of the year before.
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = (static_cast<std::int64_t>(m) + 9) % 12;
    // March is month 0, and (153 * mp + 2) / 5 is the number of days before month mp: 31 for April
    // (mp 1), 61 for May (mp 2).
    const std::int64_t doy = (153 * mp + 2) / 5 + static_cast<std::int64_t>(d) - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the day number of 1970-01-01 counted from 0000-03-01. That date gives era 4, yoe
    // 369 and doy 306, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

std::string Format(const char *pattern, const CaptureTime &t)
{
    // Even fields out of range fit: 5 digits of year, five fields of 3 digits, 5 separators and
    // the terminator make 26.
    char text[32];
    std::snprintf(text, sizeof text, pattern, static_cast<unsigned>(t.year),
                  static_cast<unsigned>(t.month), static_cast<unsigned>(t.day),
                  static_cast<unsigned>(t.hour), static_cast<unsigned>(t.minute),
                  static_cast<unsigned>(t.second));
    return text;
}

}  // namespace

CaptureTime CaptureTimeFromUnix(std::int64_t seconds)
{
    if (seconds < 0) {
        seconds = 0;
    }
    if (seconds > kLastSecond) {
        seconds = kLastSecond;
    }
    const std::int64_t days = seconds / kSecondsPerDay;
    const std::int64_t rest = seconds % kSecondsPerDay;
    // civil_from_days, for days >= 0.
    const std::int64_t z = days + 719468;
    const std::int64_t era = z / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. The era's last day, 146096, becomes 145999
    // and so stays in year 399 instead of reaching 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
    // Months 0 to 9 are March to December; 10 and 11 are January and February, which belong to the
    // next calendar year, hence the 1 added below.
    const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);

    CaptureTime t;
    t.year = static_cast<std::uint16_t>(y);
    t.month = static_cast<std::uint8_t>(m);
    t.day = static_cast<std::uint8_t>(d);
    t.hour = static_cast<std::uint8_t>(rest / 3600);
    t.minute = static_cast<std::uint8_t>(rest / 60 % 60);
    t.second = static_cast<std::uint8_t>(rest % 60);
    return t;
}

std::int64_t UnixFromCaptureTime(const CaptureTime &t)
{
    return DaysFromCivil(t.year, t.month, t.day) * kSecondsPerDay + t.hour * 3600 +
           t.minute * 60 + t.second;
}

std::string ExifDateTime(const CaptureTime &time)
{
    return Format("%04u:%02u:%02u %02u:%02u:%02u", time);
}

std::string PtpDateTime(const CaptureTime &time)
{
    return Format("%04u%02u%02uT%02u%02u%02u", time);
}

}  // namespace ptpcam
}  // namespace camdata
