/*
 * Checks the conversions between seconds since 1970, calendar fields and the EXIF and PTP date
 * texts. Fixed cases pin leap days and the ends of the range, a sweep over four centuries checks
 * that the two directions undo each other, and the last two tests cover reading PTP text: what is
 * accepted is written back unchanged, and what is refused leaves no trace.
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
    // 146097 days are 400 Gregorian years (400 * 365 + 97 leap days), and 366 more run on into the
    // next cycle. All stay inside 1970 to 9999, where nothing is clamped.
    for (std::int64_t day = 0; day < 146097 + 366; day += 1) {
        // Varies the time of day: day 1 gets 7919 s (02:11:59), day 11 gets 87109 - 86400 = 709 s.
        const std::int64_t seconds = day * 86400 + (day * 7919) % 86400;
        ASSERT_EQ(UnixFromCaptureTime(CaptureTimeFromUnix(seconds)), seconds) << day;
    }
}

TEST(CaptureTime, ReadsPtpDateTimeAndWritesItBackInItsForm)
{
    struct Case {
        const char *text;
        // Tenths of a second, so ".7" turns 17092511990 into 17092511997. The zone does not shift
        // it: Z, +0130 and -1400 give the same seconds.
        std::int64_t unix_tenths;
    };
    const Case cases[] = {
        {"20240229T235959",       17092511990},  // a leap day
        {"20240229T235959.7",     17092511997},
        {"20240229T235959Z",      17092511990},
        {"20240229T235959.3+0130", 17092511993},
        {"20240229T235959-1400",  17092511990},
        {"19700101T000000",       0},
    };
    for (const Case &c : cases) {
        PtpClockText read;
        ASSERT_TRUE(ReadPtpDateTime(c.text, &read)) << c.text;
        EXPECT_EQ(read.unix_tenths, c.unix_tenths) << c.text;
        // `read` goes back in because it carries the form, such as the zone, that the number alone
        // has lost.
        EXPECT_EQ(WritePtpDateTime(read.unix_tenths, read), c.text);
    }
}

TEST(CaptureTime, RefusesWhatIsNotAPtpDateTime)
{
    const char *const refused[] = {
        "", "garbage", "2024022T235959", "20240229 235959", "20240229t235959",
        "20230229T120000",    // no leap day in 2023
        "20240431T120000",    // April has 30 days
        "20241301T120000", "20240001T120000", "20240100T120000",
        "20240101T240000", "20240101T126000", "20240101T120060",
        "19691231T235959",    // before the clock's first day
        "20240101T120000.",   "20240101T120000.12", "20240101T120000.x",
        "20240101T120000+01", "20240101T120000+1500", "20240101T120000+0160",
        "20240101T120000ZZ",  "20240101T120000Z+0100", "20240101T120000 ",
        "+2024101T120000",
    };
    for (const char *text : refused) {
        PtpClockText read;
        read.zone = "kept";
        EXPECT_FALSE(ReadPtpDateTime(text, &read)) << text;
        EXPECT_EQ(read.zone, "kept") << text;  // a refusal leaves the output alone
    }
}

}  // namespace
}  // namespace ptpcam
}  // namespace camdata
