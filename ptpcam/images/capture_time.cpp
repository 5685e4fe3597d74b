/*
 * Converts between seconds since 1970 and calendar fields, and writes and reads the EXIF and PTP
 * date strings built on them. Both directions count days in 400-year eras of 146097 days, with
 * years that start in March so that a leap day comes last. ReadPtpDateTime checks the text in full
 * before it converts, because the day arithmetic itself accepts impossible dates. WritePtpDateTime
 * goes back through CaptureTimeFromUnix, which clamps its input so that the year has four digits.
 */
#include "ptpcam/images/capture_time.h"

#include <cstddef>
#include <cstdio>

namespace camdata {
namespace ptpcam {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::int64_t kLastSecond = 253402300799;  // 9999-12-31 23:59:59

// Days since 1970-01-01 of a civil date (H. Hinnant's days_from_civil).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    // January and February belong to the year that began the March before. For 2000-03-01 the era
    // is 5 and the day within it 0, giving 5 * 146097 - 719468 = 11017.
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = (static_cast<std::int64_t>(m) + 9) % 12;
    // (153 * mp + 2) / 5 is the number of days before month mp, with March as 0: 31 for April, 61
    // for May.
    const std::int64_t doy = (153 * mp + 2) / 5 + static_cast<std::int64_t>(d) - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

bool IsLeap(unsigned year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

unsigned DaysIn(unsigned year, unsigned month)
{
    static const unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // `month` must be 1 to 12, as it indexes the table unchecked.
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// `count` decimal digits of `text` from `at`; false past its end or at a
// character that is not a digit.
bool Digits(const std::string &text, std::size_t at, std::size_t count, unsigned *value)
{
    // Checked before any character is read, so callers may pass positions past the end of a short
    // text.
    if (at + count > text.size()) {
        return false;
    }
    *value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
        *value = *value * 10 + static_cast<unsigned>(text[i] - '0');
    }
    return true;
}

std::string Format(const char *pattern, const CaptureTime &t)
{
    // Room for any field values: five digits of year, three for each other field and five
    // separators make 25 characters.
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
    // The divisions below round toward zero, so they need a count that is not negative.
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
    // Takes out the leap days before dividing by 365. For 2000-02-29, day 11016, doe is 146096 and
    // yoe (146096 - 100 + 4 - 1) / 365 = 399; doy is then 365, mp 11, d 29 and m 2, which moves
    // the year on to 2000.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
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

bool ReadPtpDateTime(const std::string &text, PtpClockText *out)
{
    unsigned year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // The digits before it prove only eight characters, so the size is tested before text[8] is
    // read.
    if (!Digits(text, 0, 4, &year) || !Digits(text, 4, 2, &month) || !Digits(text, 6, 2, &day) ||
        text.size() < 9 || text[8] != 'T' || !Digits(text, 9, 2, &hour) ||
        !Digits(text, 11, 2, &minute) || !Digits(text, 13, 2, &second)) {
        return false;
    }
    // The month is tested before DaysIn uses it as an index.
    if (year < 1970 || month < 1 || month > 12 || day < 1 || day > DaysIn(year, month) ||
        hour > 23 || minute > 59 || second > 59) {
        return false;
    }
    // Filled apart from *out, which keeps its old value when the text is refused.
    PtpClockText read;
    std::size_t at = 15;
    unsigned tenths = 0;
    if (at < text.size() && text[at] == '.') {
        // One digit exactly: in ".57" the 7 is left over and fails as a zone.
        if (!Digits(text, at + 1, 1, &tenths)) {
            return false;
        }
        read.has_tenths = true;
        at += 2;
    }
    if (at < text.size()) {
        const std::string zone = text.substr(at);
        unsigned zone_hours = 0, zone_minutes = 0;
        const bool offset = zone.size() == 5 && (zone[0] == '+' || zone[0] == '-') &&
                            Digits(zone, 1, 2, &zone_hours) && Digits(zone, 3, 2, &zone_minutes) &&
                            zone_hours <= 14 && zone_minutes <= 59;
        if (zone != "Z" && !offset) {
            return false;
        }
        read.zone = zone;
    }
    CaptureTime time;
    time.year = static_cast<std::uint16_t>(year);
    time.month = static_cast<std::uint8_t>(month);
    time.day = static_cast<std::uint8_t>(day);
    time.hour = static_cast<std::uint8_t>(hour);
    time.minute = static_cast<std::uint8_t>(minute);
    time.second = static_cast<std::uint8_t>(second);
    // The zone does not shift the value: 12:00:00 with "Z" and with "+0900" give the same number.
    // One second and five tenths past the start of 1970 is 15.
    read.unix_tenths = UnixFromCaptureTime(time) * 10 + tenths;
    *out = read;
    return true;
}

std::string WritePtpDateTime(std::int64_t unix_tenths, const PtpClockText &form)
{
    // A negative count would also make the remainder below negative and its character not a digit.
    const std::int64_t tenths = unix_tenths < 0 ? 0 : unix_tenths;
    std::string text = PtpDateTime(CaptureTimeFromUnix(tenths / 10));
    if (form.has_tenths) {
        text += '.';
        text += static_cast<char>('0' + tenths % 10);
    }
    return text + form.zone;
}

}  // namespace ptpcam
}  // namespace camdata
