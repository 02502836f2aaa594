/*
 * Checks the wording of ages and countdowns against a fixed instant, so the expected strings don't
 * depend on the clock. Ages go through a helper that fixes zone and locale; the time zone test
 * calls the formatter directly to vary both.
 */
#include "core/model/RelativeTime.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vanto {
namespace {

constexpr const char* zone = "Europe/Berlin";
constexpr const char* locale = "en_US";

// 2024-03-10 (a Sunday) at the given local time in Berlin (UTC+1 then).
Date berlin(int day, int hour, int minute, double second = 0) {
    // The constant is midnight on the 10th in Berlin, 23:00 UTC on the 9th; smaller days count
    // back from it.
    double unix = 1710025200.0 + (day - 10) * 86400.0 + hour * 3600.0 + minute * 60.0 + second;
    return Date::fromUnix(unix);
}

std::string ago(Date date, Date now) {
    return RelativeTime::string(date, now, zone, locale);
}

TEST(RelativeTimeTest, SaysHowLongAgo) {
    Date now = berlin(10, 15, 0);
    EXPECT_EQ(ago(now - 59.9, now), "Just now");
    EXPECT_EQ(ago(now + 3600, now), "Just now");
    EXPECT_EQ(ago(now - 60, now), "1 min ago");
    EXPECT_EQ(ago(now - 3599, now), "59 min ago");
    EXPECT_EQ(ago(now - 3600, now), "1 hr ago");
    EXPECT_EQ(ago(now - 21599, now), "5 hr ago");
    // Seven hours ago, earlier the same day.
    EXPECT_EQ(ago(now - 7 * 3600, now), "7 hr ago");
    EXPECT_EQ(ago(berlin(10, 0, 0), now), "15 hr ago");
    EXPECT_EQ(ago(berlin(9, 23, 59), now), "Yesterday");
    EXPECT_EQ(ago(berlin(9, 0, 0), now), "Yesterday");
    EXPECT_EQ(ago(berlin(8, 23, 59), now), "Mar 8");
    // 400 days back is 4 February 2023, yet the text carries no year.
    EXPECT_EQ(ago(berlin(10, 15, 0) - 400 * 86400.0, now), "Feb 4");
}

TEST(RelativeTimeTest, SevenHoursAcrossMidnightIsYesterday) {
    Date now = berlin(10, 0, 30);
    // Seven hours back is 17:30 on the 9th. Five hours back is 19:30, also the 9th, but there the
    // hour count wins over the calendar day.
    EXPECT_EQ(ago(now - 7 * 3600, now), "Yesterday");
    EXPECT_EQ(ago(now - 5 * 3600, now), "5 hr ago");
}

TEST(RelativeTimeTest, CalendarDaysAreThoseOfTheTimeZone) {
    // 23:30 UTC on the 9th is already the 10th in Berlin, and still the 9th in New York.
    Date date = Date::fromUnix(1710027000.0);
    Date now = date + 7 * 3600;
    EXPECT_EQ(RelativeTime::string(date, now, "Europe/Berlin", locale), "7 hr ago");
    EXPECT_EQ(RelativeTime::string(date, now, "America/New_York", locale), "Yesterday");
    EXPECT_EQ(RelativeTime::string(date - 3 * 86400, now, "Asia/Tokyo", "de_DE"), "7. März");
}

TEST(RelativeTimeTest, CountdownRoundsUp) {
    // Seconds round up before the split, so 59.2 becomes 60 and reads 1:00. Minutes don't roll
    // over into hours, and negative or NaN input reads as zero.
    const struct {
        double seconds;
        const char* text;
    } cases[] = {{0, "0:00"},     {0.01, "0:01"}, {59.2, "1:00"},   {61, "1:01"},
                 {3600, "60:00"}, {-5, "0:00"},   {599.5, "10:00"}, {NAN, "0:00"}};
    for (const auto& c : cases) EXPECT_EQ(RelativeTime::countdown(c.seconds), c.text) << c.seconds;
}

}  // namespace
}  // namespace vanto
