/*
 * Checks how typed text becomes a query and how that query then filters items. Parsing takes known
 * # and @ tags out of the text as tokens and leaves the rest as free text, while partialTag finds
 * the unfinished tag at the caret. The filter tests build queries from tokens directly and look
 * only at passesFilters. The tests share one constant list of applications, since an @ tag counts
 * only if its application is in the list passed in.
 */
#include "QueryItems.h"
#include "core/search/SearchQuery.h"

#include <gtest/gtest.h>

using namespace vanto;
using namespace vanto::testing;

namespace {

// Tests pick entries by position: 0 is VSCode, 1 is Slack. The first has a bundle ID that ends
// differently from its name, so "@VSCode" is a token and "@code" is not.
const std::vector<AppFilter> apps = {AppFilter("com.microsoft.VSCode", "Code"), AppFilter("slack", "Slack")};

std::vector<std::string> tagsOf(const SearchQuery& query) {
    std::vector<std::string> tags;
    for (const SearchToken& token : query.tokens) tags.push_back(token.tag());
    return tags;
}

using Tag = SearchQuery::PartialTag;

}  // namespace

// A known tag leaves the text and is kept once, whatever its case: "#code #Code" gives one token
// and no text. An unknown or bare tag stays in the text as typed. The words left over are joined
// by single spaces, so "report #CODE @VSCode final" leaves "report final".
TEST(SearchQuery, ParsesTokensAndFreeText) {
    struct Case {
        const char* typed;
        std::vector<std::string> tags;
        const char* text;
    };
    const Case cases[] = {
        {"report #CODE @VSCode final", {"#code", "@vscode"}, "report final"},
        {"#code #Code", {"#code"}, ""},
        {"#code report #code", {"#code"}, "report"},
        {"#photos", {}, "#photos"},
        {"#fruit @nobody", {}, "#fruit @nobody"},
        {"# @", {}, "# @"},
        {"  two\t\tspaced \n words  ", {}, "two spaced words"},
        {"@slack #links @Slack", {"@slack", "#links"}, ""},
        {"#️⃣links", {}, "#️⃣links"},  // the keycap is one character, not "#"
        {"Ünïcode #TEXT", {"#text"}, "Ünïcode"},
    };
    for (const Case& c : cases) {
        SearchQuery query = SearchQuery::parsing(c.typed, apps);
        EXPECT_EQ(tagsOf(query), c.tags) << c.typed;
        EXPECT_EQ(query.text, c.text) << c.typed;
    }

    // With no applications to compare with, the same tag that was a token above is plain text.
    SearchQuery noApps = SearchQuery::parsing("@slack", {});
    EXPECT_TRUE(noApps.tokens.empty());
    EXPECT_EQ(noApps.text, "@slack");
}

TEST(SearchQuery, ColoursIsATokenOnlyUnderBritishSpelling) {
    // Has to run before the guard below exists, while the British spelling is not yet in force.
    EXPECT_EQ(SearchQuery::parsing("#colours", apps).text, "#colours");
    PreferredLanguage british("en-GB");
    // Both spellings end as one token. Its tag follows the language, but its id stays "#colors",
    // so code that compares ids is not affected by the spelling.
    SearchQuery query = SearchQuery::parsing("#colours #colors", apps);
    EXPECT_EQ(tagsOf(query), std::vector<std::string>{"#colours"});
    EXPECT_EQ(query.tokens.front().id(), "#colors");
    EXPECT_EQ(query.text, "");
}

TEST(SearchQuery, TokenOfOneWord) {
    EXPECT_EQ(SearchQuery::token("#", apps), std::nullopt);
    EXPECT_EQ(SearchQuery::token("@", apps), std::nullopt);
    EXPECT_EQ(SearchQuery::token("", apps), std::nullopt);
    EXPECT_EQ(SearchQuery::token("links", apps), std::nullopt);
    EXPECT_EQ(SearchQuery::token("#Links", apps), SearchToken::kind(*SearchFilter::exactly("links")));
    EXPECT_EQ(SearchQuery::token("@code", apps), std::nullopt) << "aliases are not tokens";
    std::optional<SearchToken> slack = SearchQuery::token("@SLACK", apps);
    // Stops the test here if there is no token, as the next lines dereference it.
    ASSERT_TRUE(slack);
    EXPECT_EQ(slack->id(), "@slack");
    EXPECT_EQ(slack->displayName(), "Slack");
    // Without a bundle ID the id is made from the name and carries a "name:" prefix; "Things 3"
    // gives "Things".
    EXPECT_EQ(SearchToken::app(AppFilter(std::nullopt, "Things 3")).id(), "@name:Things");
}

// The constructor trims the text itself, so a query of blanks and no tokens is empty, and inner
// spaces stay. One token is enough to make a query non-empty, even without text.
TEST(SearchQuery, EmptinessAndTrimming) {
    EXPECT_TRUE(SearchQuery().isEmpty());
    EXPECT_TRUE(SearchQuery({}, "   \t ").isEmpty());
    EXPECT_FALSE(SearchQuery({}, " a ").isEmpty());
    EXPECT_EQ(SearchQuery({}, " a b ").text, "a b");
    // Spaces and tabs only: a line break stays (typed text never holds one, parsing splits at it).
    EXPECT_EQ(SearchQuery({}, "\u00A0\ta\n\u3000").text, "a\n");
    EXPECT_FALSE(SearchQuery({SearchToken::app(apps[1])}, "").isEmpty());
    EXPECT_TRUE(SearchQuery::parsing("  \n ", apps).isEmpty());
}

// Expected values are the tag's start, its end, the part typed before the caret, and the mark. In
// "find #co" with the caret at 7, the mark is at 5 and the word ends at 8, but only "c" lies
// before the caret. The mark must open a word, so "mail@host" and "C#" give nothing, nor does a
// caret in front of the mark.
TEST(SearchQuery, PartialTagBeforeTheCaret) {
    struct Case {
        const char* text;
        std::size_t caret;  // UTF-16 units
        std::optional<Tag> expected;
    };
    const Case cases[] = {
        {"find #co", 8, Tag{5, 8, "co", '#'}},
        {"find #co", 7, Tag{5, 8, "c", '#'}},  // mid-word: the range still covers the whole tag
        {"#", 1, Tag{0, 1, "", '#'}},
        {"@Sla more", 4, Tag{0, 4, "Sla", '@'}},
        {"#co_de-x y", 3, Tag{0, 8, "co", '#'}},
        {"mail@host", 9, std::nullopt},
        {"C#", 2, std::nullopt},
        {"#co de", 6, std::nullopt},
        {"#co", 0, std::nullopt},
        {"no tag", 6, std::nullopt},
        {"##co", 4, std::nullopt},
        {"#co.", 4, std::nullopt},
        // Characters of two UTF-16 units move the offsets.
        {"😀 #im", 6, Tag{3, 6, "im", '#'}},
        {"👨‍👩‍👧 @sl", 12, Tag{9, 12, "sl", '@'}},
        {"😀#im", 5, std::nullopt},
        {"#日本語", 4, Tag{0, 4, "日本語", '#'}},
        {"#𝟙𝟚", 5, Tag{0, 5, "𝟙𝟚", '#'}},
        {"#a😀b", 4, std::nullopt},
        {"x\u00A0#co", 5, Tag{2, 5, "co", '#'}},
        {"x\n@a", 4, Tag{2, 4, "a", '@'}},
        // A caret past the end or inside a character counts from the character's start.
        {"#co", 99, Tag{0, 3, "co", '#'}},
        {"#a😀", 3, Tag{0, 2, "a", '#'}},
    };
    for (const Case& c : cases) EXPECT_EQ(SearchQuery::partialTag(c.text, c.caret), c.expected) << c.text;
}

// Tokens of one sort are alternatives, and the two sorts must both hold: images, files and Slack
// together let through an image or a file, but only from Slack.
TEST(SearchQuery, PassesFiltersKindsOrApplicationsAnd) {
    const SearchToken images = SearchToken::kind(*SearchFilter::exactly("images"));
    const SearchToken files = SearchToken::kind(*SearchFilter::exactly("files"));
    const SearchToken slack = SearchToken::app(apps[1]);
    const SearchToken vsCode = SearchToken::app(apps[0]);

    const ClipItem slackImage = from(image("a.png"), "Slack", "slack");
    // This bundle ID is not the "slack" of the token, yet the item still has to pass as Slack.
    const ClipItem slackFile = from(file("a.pdf"), "Slack", "com.tinyspeck.slackmacgap");
    const ClipItem otherImage = from(image("b.png"), "Firefox", "firefox");
    const ClipItem slackText = from(text("hi"), "Slack", "slack");
    const ClipItem codeText = from(text("hi"), "Code", "code");
    // An item without a source passes kind tokens but fails as soon as an application token is
    // present.
    const ClipItem sourceless = image("c.png");

    struct Case {
        std::vector<SearchToken> tokens;
        std::vector<bool> passes;  // slackImage, slackFile, otherImage, slackText, codeText, sourceless
    };
    const Case cases[] = {
        {{}, {true, true, true, true, true, true}},
        {{images}, {true, false, true, false, false, true}},
        {{images, files}, {true, true, true, false, false, true}},
        {{images, slack}, {true, false, false, false, false, false}},
        {{images, files, slack}, {true, true, false, false, false, false}},
        {{slack, vsCode}, {true, true, false, true, true, false}},
    };
    // Keep this order in step with the columns of passes, as the loop pairs them by index.
    const ClipItem* items[] = {&slackImage, &slackFile, &otherImage, &slackText, &codeText, &sourceless};
    for (std::size_t c = 0; c < std::size(cases); ++c) {
        SearchQuery query(cases[c].tokens, "free text plays no part");
        for (std::size_t i = 0; i < std::size(items); ++i)
            EXPECT_EQ(query.passesFilters(*items[i]), cases[c].passes[i]) << "case " << c << ", item " << i;
    }
}

// Unlike kinds, attribute filters are not alternatives: the item must meet both of them and also
// be a link.
TEST(SearchQuery, AttributeFiltersMustAllHold) {
    const SearchFilter pinnedOnly{.name = "pinned",
                                  .group = SearchFilter::Group::attribute,
                                  .predicate = [](const ClipItem& item) { return item.isPinned; }};
    const SearchFilter named{.name = "named",
                             .group = SearchFilter::Group::attribute,
                             .predicate = [](const ClipItem& item) { return item.customTitle.has_value(); }};
    const SearchToken links = SearchToken::kind(*SearchFilter::exactly("links"));
    SearchQuery query({SearchToken::kind(pinnedOnly), SearchToken::kind(named), links}, "");
    EXPECT_EQ(query.filters().size(), 3u);

    ClipItem pinnedLink = pinned(link("https://a.example"));
    // Pinned and a link, but without a title, so one attribute is missing.
    EXPECT_FALSE(query.passesFilters(pinnedLink));
    pinnedLink.customTitle = "Docs";
    EXPECT_TRUE(query.passesFilters(pinnedLink));
    ClipItem pinnedText = pinned(text("a"));
    pinnedText.customTitle = "Note";
    // Both attributes hold here; the kind is what rejects it.
    EXPECT_FALSE(query.passesFilters(pinnedText));
}
