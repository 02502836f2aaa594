#include "core/sensitive/Regex.h"

#include <gtest/gtest.h>

using namespace vanto;

// The detector's patterns were written for an engine whose classes know Unicode; these pin that PCRE2 is set up
// to behave the same way.
TEST(Regex, ClassesAndCaselessMatchingAreUnicodeAware) {
    struct Case {
        const char* pattern;
        const char* subject;
        bool matches;
    } cases[] = {
        {R"(^\w+$)", "Stra\u00DFe", true},  // letters beyond ASCII are word characters
        {R"(^\w+$)", "\u65E5\u672C\u8A9E", true},
        {R"(^\w+$)", "a-b", false},
        {R"(^\d+$)", "\u0663\u0664", true},  // Arabic-Indic digits
        {R"(^\d+$)", "\uFF14\uFF11", true},  // fullwidth digits
        {R"(^\d+$)", "\u00BD", false},       // a fraction is numeric but no decimal digit
        {R"(^a\sb$)", "a\u00A0b", true},     // no-break space
        {R"(^a\sb$)", "a\u2003b", true},     // em space
        {R"(^a\sb$)", "a\u2028b", true},     // line separator
        {R"(\bcard\b)", "my card", true},
        {R"(\bcard\b)", "\u00E9card", false},  // "é" is a word character: no boundary before "card"
        {R"(\bcard\b)", "card\u00E9", false},
        {R"(\bcard\b)", "\u00ABcard\u00BB", true},  // guillemets are not
        {R"((?i)password)", "PassWORD", true},
        {R"((?i)token)", "to\u212Aen", true},    // KELVIN SIGN folds to k
        {R"((?i)secret)", "\u017Fecret", true},  // LONG S folds to s
        {R"(^a.b$)", "a\u2028b", false},         // every Unicode line break ends a line for "."
        {R"(^a.b$)", "a\rb", false},
        {R"(^a.b$)", "a\u00E9b", true},  // "." takes a whole code point
    };
    for (const auto& c : cases)
        EXPECT_EQ(Regex(c.pattern).matches(c.subject), c.matches) << c.pattern << " on " << c.subject;
}

TEST(Regex, OptionsAndGroups) {
    EXPECT_TRUE(Regex("a.b", Regex::dotAll).matches("a\nb"));
    EXPECT_FALSE(Regex("a.b").matches("a\nb"));

    Regex whole("[a-z]+", Regex::whole);
    EXPECT_TRUE(whole.matches("abc"));
    EXPECT_FALSE(whole.matches("abc1"));
    EXPECT_FALSE(whole.matches("1abc"));

    Regex anchored("b+", Regex::anchored);
    EXPECT_FALSE(anchored.find("abb", 0));
    ASSERT_TRUE(anchored.find("abb", 1));
    EXPECT_EQ(anchored.find("abb", 1)->range(), (ByteRange{1, 3}));

    Regex groups("(a)|(b)");
    auto match = groups.find("xb");
    ASSERT_TRUE(match);
    EXPECT_FALSE(match->group(1));
    EXPECT_EQ(match->group(2), (ByteRange{1, 2}));
    EXPECT_EQ(match->text("xb", 2), "b");

    EXPECT_THROW(Regex("("), std::invalid_argument);
}

TEST(Regex, ScanResumesAfterEachMatchAndStepsOverEmptyOnes) {
    auto rangesOf = [](const Regex& regex, std::string_view subject) {
        std::vector<ByteRange> ranges;
        for (Regex::Scan scan(regex, subject); auto match = scan.next();) ranges.push_back(match->range());
        return ranges;
    };
    EXPECT_EQ(rangesOf(Regex(R"(\d+)"), "12 345 6"), (std::vector<ByteRange>{{0, 2}, {3, 6}, {7, 8}}));
    // An empty match moves on by a whole code point, never into the middle of "é".
    EXPECT_EQ(rangesOf(Regex("x*"), "\u00E9x"), (std::vector<ByteRange>{{0, 0}, {2, 3}, {3, 3}}));
}

TEST(Regex, LongScansAreNotCutShortByTheStepLimit) {
    // A lazy scan over megabytes takes more steps than PCRE2 allows by default; the search must not give up.
    const std::string subject = "<" + std::string(20'000'000, 'x') + ">";
    EXPECT_FALSE(Regex("<.*?>").matches(subject));
    EXPECT_TRUE(Regex("<.*?>", Regex::longScans).matches(subject));
}
