/*
 * Checks the conversion between seconds since 1970 and calendar fields, without any time zone
 * offset, first against fixed dates in the EXIF and PTP text forms and then by a round trip.
 * Seconds outside 1970 to 9999 are clamped to the nearer end.
 */
#include "ptpcam/images/capture_time.h"

#include <gtest/gtest.h>

namespace camdata {
namespace ptpcam {
namespace {

struct TimeCase {
    std::int64_t seconds;
    const char *exif;
    const char *ptp;
};

TEST(CaptureTime, CalendarFromSecondsSince1970)
{
    const TimeCase cases[] = {
        {0,            "1970:01:01 00:00:00", "19700101T000000"},
        {951782400,    "2000:02:29 00:00:00", "20000229T000000"},  // a leap day of a 400-year leap year
        {4107542399,   "2100:02:28 23:59:59", "21000228T235959"},  // 2100 is no leap year
        {4107542400,   "2100:03:01 00:00:00", "21000301T000000"},
        {1798761599,   "2026:12:31 23:59:59", "20261231T235959"},
        {1735689600,   "2025:01:01 00:00:00", "20250101T000000"},
        {-1,           "1970:01:01 00:00:00", "19700101T000000"},  // before 1970: 1970
        {253402300799, "9999:12:31 23:59:59", "99991231T235959"},
        {999999999999, "9999:12:31 23:59:59", "99991231T235959"},  // past 9999: its last second
    };
    for (const TimeCase &c : cases) {
        const CaptureTime t = CaptureTimeFromUnix(c.seconds);
        EXPECT_EQ(ExifDateTime(t), c.exif) << c.seconds;
        EXPECT_EQ(PtpDateTime(t), c.ptp) << c.seconds;
    }
}

TEST(CaptureTime, RoundTripsEveryDayOfFourCenturies)
{
    // 146097 days are one full 400-year cycle of the Gregorian calendar, and 366 more run on into
    // the next.
    for (std::int64_t day = 0; day < 146097 + 366; day += 1) {
        // Varies the time of day along with the date: day 1 is tried at second 7919, which is
        // 02:11:59.
        const std::int64_t seconds = day * 86400 + (day * 7919) % 86400;
        ASSERT_EQ(UnixFromCaptureTime(CaptureTimeFromUnix(seconds)), seconds) << day;
    }
}

}  // namespace
}  // namespace ptpcam
}  // namespace camdata
