#include "Items.h"
#include "core/search/FoldedQuery.h"
#include "core/search/FuzzyMatch.h"

#include <gtest/gtest.h>

using namespace vanto;
using vanto::testing::bytes;
using vanto::testing::imageItem;
using vanto::testing::textItem;

namespace {

std::optional<SearchMatch> match(const ClipItem& item, std::string_view query) {
    auto folded = FoldedQuery::fromText(query);
    if (!folded) return std::nullopt;
    auto entry = SearchIndex().entry(item);
    if (auto exact = FuzzyMatch::exact(*entry, *folded)) return exact;
    return FuzzyMatch::fuzzy(*entry, *folded);
}

}  // namespace

TEST(FoldedQuery, SplitsTheFoldedQuery) {
    auto query = FoldedQuery::fromText("  Rock 'n' Roll rock ");
    ASSERT_TRUE(query);
    EXPECT_EQ(query->phrase, bytes("rock n roll rock"));
    EXPECT_EQ(query->words, (std::vector<std::vector<std::uint8_t>>{bytes("rock"), bytes("n"), bytes("roll")}));
    EXPECT_EQ(query->letters, bytes("rocknrollrock"));

    auto spaced = FoldedQuery::fromText("a  b");
    ASSERT_TRUE(spaced);
    EXPECT_EQ(spaced->phrase, bytes("a  b"));
    EXPECT_EQ(spaced->words.size(), 2u);

    EXPECT_FALSE(FoldedQuery::fromText(" ' \t\n\u2019 "));
    EXPECT_FALSE(FoldedQuery::fromText(""));
}

TEST(FuzzyMatch, RanksByTier) {
    using R = MatchReason;
    ClipItem report = textItem("Quarterly report");
    report.sourceAppName = "Safari";
    ClipItem scan = imageItem("scan.png", "Invoice total due");
    std::string longTitle;
    for (int i = 0; i < 50; ++i) longTitle += "word" + std::to_string(i) + " ";

    struct Case {
        const ClipItem& item;
        std::string query;
        std::optional<SearchMatch> expected;
    } cases[] = {
        {report, "rep", SearchMatch{0, 0, R::title}},
        {report, "quarterly rep", SearchMatch{0, 0, R::title}},
        {report, "QUARTERLY", SearchMatch{0, 0, R::title}},
        {report, "port", SearchMatch{1, 0, R::content}},
        {report, "safari", SearchMatch{1, 0, R::content}},
        {report, "report quarterly", SearchMatch{2, 0, R::content}},
        {report, "quartely report", SearchMatch{4, 0, R::content}},
        {report, "reprot", SearchMatch{4, 0, R::content}},
        {report, "qr", SearchMatch{5, 0, R::title}},
        {report, "qxr", std::nullopt},
        {report, "qrt", SearchMatch{6, 2, R::title}},
        {report, "quarterly xyz", std::nullopt},
        {textItem("abce"), "abcd", std::nullopt},  // 4 bytes: no typo tier
        {textItem("the big brown fox"), "tbf", SearchMatch{5, 1, R::title}},
        {scan, "total", SearchMatch{3, 0, R::textInImage}},
        {scan, "due invoice", SearchMatch{3, 0, R::textInImage}},
        {scan, "invoise", SearchMatch{4, 0, R::textInImage}},
        {scan, "scan", SearchMatch{0, 0, R::title}},
        {textItem(longTitle), "word45", SearchMatch{0, 0, R::title}},  // past the 40 kept title words
        // A query without a letter is no abbreviation: a number matches where it is written, as a typo at most.
        {textItem("4012 1881 1234 1999"), "4111", std::nullopt},
        {textItem("4012888888881881"), "4111", std::nullopt},
        {textItem("4012888888881881"), "4012888888881882", SearchMatch{4, 0, R::content}},
        {textItem("Visa test card 4111 1111 1111 1111"), "4111", SearchMatch{0, 0, R::title}},
        {textItem("1 Jan 2025"), "1.1.2025", std::nullopt},
        {textItem("H.264 video"), "h264", SearchMatch{6, 1, R::title}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        auto got = match(c.item, c.query);
        EXPECT_EQ(got.has_value(), c.expected.has_value());
        if (got && c.expected) {
            EXPECT_EQ(got->rank, c.expected->rank);
            EXPECT_EQ(got->score, c.expected->score);
            EXPECT_EQ(got->reason, c.expected->reason);
        }
    }
}

TEST(FuzzyMatch, AllowsOneEditAnywhereInAWord) {
    struct Case {
        std::string a, b;
        bool expected;
    } cases[] = {
        {"colour", "color", true},                           // deletion
        {"form", "from", true},                              // transposition
        {"house", "mouse", true},                            // substitution at the start
        {"house", "house", true},  {"house", "hous", true},  // deletion at the end
        {"house", "houses", true},                           // insertion at the end
        {"house", "ouse", true},                             // deletion at the start
        {"house", "housr", true},                            // substitution at the end
        {"abcde", "abced", true},                            // transposition at the end
        {"ab", "ba", true},                                  // transposition at the start
        {"", "a", true},           {"", "", true},
        {"house", "hound", false},                                // two substitutions
        {"house", "hou", false},                                  // two shorter
        {"house", "ohuse", true},  {"abcde", "badce", false},     // two transpositions
        {"abc", "cab", false},     {"cafe", "caf\u00E9", false},  // a two-byte character is more than one byte edit
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FuzzyMatch::withinOneEdit(bytes(c.a), bytes(c.b)), c.expected) << c.a << " / " << c.b;
        EXPECT_EQ(FuzzyMatch::withinOneEdit(bytes(c.b), bytes(c.a)), c.expected) << c.b << " / " << c.a;
    }
}

TEST(FuzzyMatch, MatchesLettersInOrderInsideShortNames) {
    EXPECT_EQ(FuzzyMatch::lettersInOrder(bytes("qrt"), bytes("quarterly")), 2);
    EXPECT_EQ(FuzzyMatch::lettersInOrder(bytes("qly"), bytes("quarterly")), 6);
    EXPECT_EQ(FuzzyMatch::lettersInOrder(bytes(""), bytes("")), 0);
    EXPECT_FALSE(FuzzyMatch::lettersInOrder(bytes("a"), bytes("")));
    EXPECT_FALSE(FuzzyMatch::lettersInOrder(bytes("urt"), bytes("quarterly")));  // must start the name
    EXPECT_FALSE(FuzzyMatch::lettersInOrder(bytes("qz"), bytes("quarterly")));
    std::string name65 = "a" + std::string(63, 'x') + "b";
    EXPECT_EQ(FuzzyMatch::lettersInOrder(bytes("ab"), bytes(name65.substr(1))), std::nullopt);
    EXPECT_EQ(FuzzyMatch::lettersInOrder(bytes("ab"), bytes("a" + std::string(62, 'x') + "b")), 62);
    EXPECT_FALSE(FuzzyMatch::lettersInOrder(bytes("ab"), bytes(name65)));
}
