/*
 * Checks that a text is read as a date when the whole of it fits a known pattern, and what instant
 * results. Language, day and month order and time zone come from a context passed with each call.
 * The result also tells whether the text named a time of day, and that textual test is checked on
 * its own too.
 */
#include "core/paste/DateRecognizer.h"

#include <gtest/gtest.h>

using namespace vanto;

namespace {

// With this locale "1/5/2024" is 5 January, month first, while the dotted "5.1.2024" is still read
// day first.
const FormatContext utc{.locale = "en_US", .timeZone = "UTC", .homeDirectory = "/home/me"};
// 2024-01-05 00:00:00 UTC.
constexpr double jan5 = 1704412800;

}  // namespace

TEST(DateRecognizer, ReadsEachPatternWhole) {
    EXPECT_EQ(DateRecognizer::patterns().size(), 28u);
    // Expected times are offsets from midnight UTC: 16:15 is 16 * 3600 + 15 * 60 = 58500. A zone
    // in the text overrides the context's, so with +0100 the same clock time is an hour earlier,
    // 54900.
    struct Case {
        const char* text;
        double unixSeconds;
        bool givesTime;
    } cases[] = {
        {"2024-01-05", jan5, false},
        {"January 5, 2024", jan5, false},
        {"Jan 5, 2024", jan5, false},
        {"Friday, January 5, 2024", jan5, false},
        {"Fri, Jan 5, 2024", jan5, false},
        {"5 January 2024", jan5, false},
        {"5 Jan 2024", jan5, false},
        {"Friday, 5 January 2024", jan5, false},
        {"5. January 2024", jan5, false},
        {"Friday, 5. January 2024", jan5, false},
        {"1/5/2024", jan5, false},
        {"1/5/24", jan5, false},
        {"5.1.2024", jan5, false},
        {"2024-01-05 16:15", jan5 + 58500, true},
        {"2024-01-05 16:15:30", jan5 + 58530, true},
        {"2024-01-05T16:15:30", jan5 + 58530, true},
        {"2024-01-05T16:15:30+01:00", jan5 + 54930, true},
        {"2024-01-05T16:15:30.250Z", jan5 + 58530.25, true},
        {"January 5, 2024 4:15 PM", jan5 + 58500, true},
        {"January 5, 2024 at 4:15 PM", jan5 + 58500, true},
        {"January 5, 2024 4 pm", jan5 + 57600, true},
        {"Jan 5, 2024 4:15 AM", jan5 + 15300, true},
        {"Jan 5, 2024, 4:15 PM", jan5 + 58500, true},
        {"1/5/2024 4:15 PM", jan5 + 58500, true},
        {"1/5/2024 16:15", jan5 + 58500, true},
        {"5 January 2024 16:15", jan5 + 58500, true},
        {"5.1.2024 16:15", jan5 + 58500, true},
        {"Fri, 5 Jan 2024 16:15:00 +0100", jan5 + 54900, true},
    };
    for (const Case& c : cases) {
        auto date = DateRecognizer::recognize(c.text, utc);
        ASSERT_TRUE(date) << c.text;
        EXPECT_DOUBLE_EQ(date->unixSeconds, c.unixSeconds) << c.text;
        EXPECT_EQ(date->givesTime, c.givesTime) << c.text;
    }
}

TEST(DateRecognizer, RefusesAnythingElse) {
    // Words before or after a date spoil the match, impossible days aren't rolled over into the
    // next month, and years too far off in either direction are refused.
    for (const char* text :
         {"", "2024", "1.5", "Version 2.0.1", "February 30, 2024", "January 5, 2024 and more", "on January 5, 2024",
          "13/13/2024", "1899-12-31", "2200-01-02", "January 5,\n2024", "Januar 5, 2024"})
        EXPECT_FALSE(DateRecognizer::recognize(text, utc)) << text;
}

TEST(DateRecognizer, FollowsTheContextLocaleAndZone) {
    // A day-first locale reads slashed dates day first.
    FormatContext london{.locale = "en_GB", .timeZone = "Europe/London", .homeDirectory = ""};
    // London is on UTC in January, so local midnight equals the UTC constant.
    EXPECT_DOUBLE_EQ(DateRecognizer::recognize("5/1/2024", london)->unixSeconds, jan5);
    // Month 13 fails outright; the text isn't retried month first.
    EXPECT_FALSE(DateRecognizer::recognize("1/13/2024", london));

    // Names in the context's language; "Samstag" holds "am" but names no time.
    FormatContext berlin{.locale = "de_DE", .timeZone = "Europe/Berlin", .homeDirectory = ""};
    auto saturday = DateRecognizer::recognize("Samstag, 6. Januar 2024", berlin);
    ASSERT_TRUE(saturday);
    // Midnight on the 6th in Berlin is 23:00 UTC on the 5th, hence a day added and an hour taken
    // off.
    EXPECT_DOUBLE_EQ(saturday->unixSeconds, jan5 + 86400 - 3600);
    EXPECT_FALSE(saturday->givesTime);
}

TEST(DateRecognizer, SeesTimesInColonsAndWholeWordMarkers) {
    // No valid date is needed here: a colon between digits or a standalone AM or PM is enough. A
    // digit may touch the marker, as in "4pm", but a letter may not, as in "PMS", and the dotted
    // "a.m." isn't recognized.
    struct Case {
        const char* text;
        bool givesTime;
    } cases[] = {
        {"4:15", true},       {"4 PM", true},           {"4pm", true},  {"9 a.m.", false},  {"Samstag", false},
        {"amsterdam", false}, {"Jan 5, 2024 AM", true}, {"PMS", false}, {"\u00E4m", false},
    };
    for (const Case& c : cases) EXPECT_EQ(DateRecognizer::givesTime(c.text), c.givesTime) << c.text;
}
