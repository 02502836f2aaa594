#include "core/text/Graphemes.h"
#include "core/text/TextBudget.h"
#include "core/text/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace vanto;

TEST(TextBudget, CutsAtTheTightestLimit) {
    const std::string flags = "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7";  // DE FR
    std::string stack = "b";
    for (int i = 0; i < 200; ++i) stack += "\xCC\x81";  // 401 bytes in one character
    struct Case {
        std::string text;
        TextBudget budget;
        std::string kept;
    } cases[] = {
        {"abcdef", {10, 10, 10}, "abcdef"},
        {"abcdef", {4, 10, 10}, "abcd"},
        {"abcdef", {10, 2, 10}, "ab"},
        {"\xC3\xA9\xC3\xA9\xC3\xA9", {5, 10, 10}, "\xC3\xA9\xC3\xA9"},  // é é é: no sequence split
        {"\xC3\xA9\xC3\xA9\xC3\xA9", {100, 1, 10}, "\xC3\xA9"},
        {"e\xCC\x81" "e\xCC\x81", {4, 10, 10}, "e\xCC\x81"},  // e + acute: no character split
        {"ab\xCC\x81", {2, 10, 10}, "a"},                         // the mark after the limit joins b
        {"a\r\nb", {2, 10, 10}, "a"},                             // CR LF is one character
        {flags, {12, 10, 10}, flags.substr(0, 8)},                 // the limit falls inside the second flag
        {flags + "!", {100, 10, 1}, flags.substr(0, 8)},           // one joined emoji allowed
        {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80", {100, 10, 0}, "\xF0\x9F\x98\x80\xF0\x9F\x98\x80"},  // single emoji
        {"a\xCC\x81\xCC\x81\xCC\x81", {4, 10, 10}, "a\xCC\x81"},  // a first character over the bytes is cut inside
        {"a" + stack, {1000, 10, 10}, "a"},                        // a character over 256 bytes ends the cut
        {stack, {1000, 10, 10}, stack.substr(0, 255)},             // or is cut inside when it comes first
        {"abc", {0, 10, 10}, ""},
        {"abc", {10, 0, 10}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.budget.cut(c.text), c.kept) << c.text;
}

TEST(TextBudget, ShowsThatTextWasLeftOut) {
    EXPECT_EQ((TextBudget{10, 10, 10}.shown("abc")), "abc");
    EXPECT_EQ((TextBudget{2, 10, 10}.shown("abc")), "ab\u2026");
}

// Every byte budget over texts mixing the code points the break rules treat apart: the cut ends at the last
// character boundary within the budget, or inside the first character only when that one alone is too large.
TEST(TextBudget, AgreesWithTheBreakRulesAtEveryByteBudget) {
    const char32_t pool[] = {'a',     ' ',     '\r',    '\n',    0x00E9, 0x4E2D, 0x0301,  0x200D,  0x0903,
                             0x1100,  0x1161,  0x11A8,  0xAC00,  0x1F1FA, 0x1F1F8, 0x1F44D, 0x1F3FD, 0x2764,
                             0xFE0F,  0x0915,  0x094D,  0x05D0,  0x0627,  0x0644};
    std::uint32_t seed = 11;
    for (int round = 0; round < 500; ++round) {
        std::string text;
        for (int i = 0; i < 10; ++i) {
            seed = seed * 1664525u + 1013904223u;
            Utf8::append(text, pool[(seed >> 16) % std::size(pool)]);
        }
        const std::vector<std::size_t> boundaries = Graphemes::boundaries(text);
        for (std::size_t bytes = 0; bytes <= text.size(); ++bytes) {
            const std::string_view kept = TextBudget{bytes, 1000, 1000}.cut(text);
            const std::size_t expected = *std::prev(std::upper_bound(boundaries.begin(), boundaries.end(), bytes));
            if (expected > 0) {
                EXPECT_EQ(kept.size(), expected) << text << " within " << bytes;
            } else {
                EXPECT_LE(kept.size(), bytes);
                EXPECT_TRUE(Utf8::isBoundary(text, kept.size())) << text << " within " << bytes;
            }
        }
    }
}

TEST(TextBudget, CutsASingleCharacterOfMillionsOfMarksAtACodePoint) {
    std::string text = "a";
    for (int i = 0; i < 2'000'000; ++i) text += "\xCC\x81";
    const std::string_view kept = TextBudget{100'000, 100'000, 100}.cut(text);
    EXPECT_EQ(kept.size(), TextBudget::characterBytes - 1);
    EXPECT_TRUE(Utf8::isValid(kept));
}
