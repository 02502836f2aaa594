#include "core/search/FoldedMap.h"
#include "core/search/SearchHighlight.h"

#include <gtest/gtest.h>

using namespace vanto;
using Ranges = std::vector<SearchHighlight::Range>;

TEST(SearchHighlight, MarksWhatTheTiersMatched) {
    struct Case {
        std::string text;
        std::string query;
        Ranges expected;
    } cases[] = {
        {"Quarterly report", "rep", {{10, 13}}},
        {"Quarterly report", "report quarterly", {{10, 16}, {0, 9}}},  // query word order
        {"Quarterly report", "quartely", {{0, 9}}},                    // one edit away
        {"Quarterly report", "qr", {{0, 1}, {10, 11}}},                // initials
        {"Quarterly report", "qrt", {{0, 1}, {3, 4}, {4, 5}}},         // letters in order
        {"Quarterly report", "zzz", {}},
        // A query without a letter marks only where it is written, never scattered digits.
        {"4012 1881 1234 1999", "4111", {}},
        {"4012888888881881", "4111", {}},
        {"Order 4111, card 4111 1111", "4111", {{6, 10}, {17, 21}}},
        {"Quarterly report", " ' ", {}},
        {"aa aa", "aa", {{0, 2}, {3, 5}}},
        {"Caf\u00E9", "cafe", {{0, 4}}},
        {"Don\u2019t", "dont", {{0, 5}}},  // the dropped apostrophe lies inside
        {"Line1\r\nLine2", "line1 line2", {{0, 12}}},
        // Combining marks stay with their letter: UTF-16 ranges cover them.
        {"Cre\u0300me bru\u0302le\u0301e", "brulee", {{7, 15}}},
        {"Cafe\u0301 au lait", "caf", {{0, 3}}},
        {"Cafe\u0301 au lait", "cafe", {{0, 5}}},
        // Emoji take two UTF-16 units (four with a skin tone); a match inside a cluster covers the cluster.
        {"\U0001F44D\U0001F3FD great \U0001F44D\U0001F3FD report", "report", {{16, 22}}},
        {"\U0001F44D\U0001F3FD great", "\U0001F44D", {{0, 4}}},
        {"\U0001F600 Stra\u00DFe", "strasse", {{3, 9}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " / " + c.query);
        EXPECT_EQ(SearchHighlight::ranges(c.text, c.query), c.expected);
    }
}

TEST(SearchHighlight, LooksAtTheFirst800CharactersOnly) {
    std::string head(798, 'a');
    EXPECT_TRUE(SearchHighlight::ranges(head + " report", "report").empty());
    // A phrase across the limit is not found as a phrase; its words still are.
    std::string text = std::string(795, 'x') + " big report";
    EXPECT_EQ(SearchHighlight::ranges(text, "big report"), (Ranges{{796, 799}}));
    // Characters count, not bytes.
    std::string accented;
    for (int i = 0; i < 799; ++i) accented += "\u00E9";
    EXPECT_EQ(SearchHighlight::ranges(accented + "z", "z"), (Ranges{{799, 800}}));
    EXPECT_TRUE(SearchHighlight::ranges(accented + "ez", "z").empty());
}

TEST(FoldedMap, MapsEachFoldedByteToItsCharacter) {
    FoldedMap map("A\u00C9\r\nb");  // A, É, CR LF, b
    EXPECT_EQ(std::string(map.text.bytes.begin(), map.text.bytes.end()), "ae b");
    EXPECT_EQ(map.starts, (std::vector<std::size_t>{0, 1, 3, 5}));
    EXPECT_EQ(map.ends, (std::vector<std::size_t>{1, 3, 5, 6}));
    EXPECT_EQ(map.range({1, 3}), (FoldedText::Range{1, 5}));
}
