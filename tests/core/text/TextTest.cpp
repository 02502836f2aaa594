#include "core/text/Graphemes.h"
#include "core/text/Text.h"
#include "core/text/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace vanto;

TEST(Graphemes, CountsUserPerceivedCharacters) {
    struct Case {
        const char* text;
        std::size_t count;
    } cases[] = {
        {"", 0},
        {"abc", 3},
        {"a\r\nb", 3},                             // CR LF is one character
        {"e\xCC\x81", 1},                          // e + combining acute
        {"\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", 1},   // thumbs up + skin tone
        {"\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA!", 2},  // flag + "!"
    };
    for (const auto& c : cases) EXPECT_EQ(Graphemes::count(c.text), c.count) << c.text;
}

TEST(Graphemes, PrefixNeverSplitsACharacter) {
    EXPECT_EQ(Graphemes::prefix("abcdef", 3), "abc");
    EXPECT_EQ(Graphemes::prefix("ab", 5), "ab");
    EXPECT_EQ(Graphemes::prefix("ae\xCC\x81x", 2), "ae\xCC\x81");
    EXPECT_EQ(Graphemes::prefix("a\r\nb", 2), "a\r\n");
    EXPECT_EQ(Graphemes::prefix("abc", 0), "");
    // Long ASCII runs are taken eight bytes at a time, up to a joining mark or a CR LF.
    EXPECT_EQ(Graphemes::prefix("abcdefghijklmnopqrstuvwxyz", 17), "abcdefghijklmnopq");
    EXPECT_EQ(Graphemes::prefix("abcdefge\xCC\x81xyz", 8), "abcdefge\xCC\x81");
    EXPECT_EQ(Graphemes::prefix("abcdefghij\r\nklmnopqrst", 12), "abcdefghij\r\nk");
}

// The cursor tells most boundaries without the break rules; it must still agree with them everywhere, walking
// forwards and backwards, over texts mixing every kind of code point the rules treat apart.
TEST(Graphemes, CursorAgreesWithTheBreakRules) {
    const char32_t pool[] = {
        'a',     ' ',    '\r',   '\n',   '\t',   0x00E9, 0x3000, 0x4E2D,  0x0301,  0x200D,   // marks, joiner
        0x0903,  0x0600, 0x1100, 0x1161, 0x11A8, 0xAC00, 0xAC01, 0x1F1FA, 0x1F1F8, 0x1F44D,  // Hangul, flags
        0x1F3FD, 0x2764, 0xFE0F, 0x0085, 0x2028, 0x00AD, 0x0E33, 0x0915,  0x094D,  0xE0020,  // emoji, Indic
    };
    std::uint32_t seed = 7;
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        for (int i = 0; i < 12; ++i) {
            seed = seed * 1664525u + 1013904223u;
            Utf8::append(text, pool[(seed >> 16) % std::size(pool)]);
        }
        const std::vector<std::size_t> expected = Graphemes::boundaries(text);
        std::vector<std::size_t> forwards{0};
        Graphemes::Cursor cursor(text);
        while (forwards.back() < text.size()) forwards.push_back(cursor.next(forwards.back()));
        EXPECT_EQ(forwards, expected) << text;
        std::vector<std::size_t> backwards{text.size()};
        Graphemes::Cursor backCursor(text);
        while (backwards.back() > 0) backwards.push_back(backCursor.previous(backwards.back()));
        std::reverse(backwards.begin(), backwards.end());
        EXPECT_EQ(backwards, expected) << text;
    }
}

TEST(Text, TrimsSpaceSeparatorsAndNewlinesOnly) {
    EXPECT_EQ(Text::trimmed(" \t\n\r\xC2\xA0 x y \xE2\x80\xA8\xC2\x85"), "x y");  // NBSP, LS, NEL
    EXPECT_EQ(Text::trimmed("\xE2\x80\x8Bx"), "\xE2\x80\x8Bx");                   // zero-width space stays
    EXPECT_EQ(Text::trimmed("   "), "");
}

TEST(Text, SplitsAtNewlineCharactersAndWhitespace) {
    auto pieces = Text::splitAtNewlines("a\r\nb\n\nc\xE2\x80\xA9");
    EXPECT_EQ(pieces, (std::vector<std::string_view>{"a", "b", "", "c", ""}));
    EXPECT_EQ(Text::words(" a\t b\xC2\xA0"
                          "c\n"),
              (std::vector<std::string_view>{"a", "b", "c"}));
}

TEST(Text, LowercasesFullUnicode) {
    EXPECT_EQ(Text::lowercased("ÄBC İ"), "äbc i\xCC\x87");
    EXPECT_EQ(Text::asciiLowercased("ÄBC"), "Äbc");
}

TEST(Utf8, RepairsAndConvertsOffsets) {
    EXPECT_EQ(Utf8::repaired("a\xFF"
                             "b"),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_TRUE(Utf8::isValid("é"));
    // Checked eight ASCII bytes at a time up to the first other byte.
    EXPECT_TRUE(Utf8::isValid("plain ASCII text, long enough for whole words"));
    EXPECT_TRUE(Utf8::isValid("caf\xC3\xA9 and more ASCII after it"));
    EXPECT_FALSE(Utf8::isValid("sixteen bytes ok\xC3"));
    EXPECT_FALSE(Utf8::isValid("\xFF"));
    const std::string text =
        "a\xF0\x9F\x98\x80"
        "b";  // a 😀 b
    EXPECT_EQ(Utf8::utf16Length(text), 4u);
    EXPECT_EQ(Utf8::utf16Offset(text, 5), 3u);
    EXPECT_EQ(Utf8::utf8Offset(text, 3), 5u);
    EXPECT_EQ(Utf8::utf8Offset(text, 2), 1u);  // inside the surrogate pair: the start of the code point
}
