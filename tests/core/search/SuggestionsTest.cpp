#include "QueryItems.h"
#include "core/search/SearchFacets.h"

#include <gtest/gtest.h>

using namespace vanto;
using namespace vanto::testing;

namespace {

// "tag count" per row, in order.
std::vector<std::string> rows(const std::vector<SearchSuggestion>& suggestions) {
    std::vector<std::string> out;
    for (const SearchSuggestion& suggestion : suggestions)
        out.push_back(suggestion.token.tag() + " " + std::to_string(suggestion.count));
    return out;
}

SearchToken kind(const char* name) {
    return SearchToken::kind(*SearchFilter::exactly(name));
}

// Three texts and an image from Slack, two images from Firefox, a colour and code from VS Code, a file from
// Files, and things that never count.
std::vector<ClipItem> history() {
    std::vector<ClipItem> items = {
        from(text("a"), "Slack", "slack"),
        from(image("b.png"), "Firefox", "firefox"),
        from(text("c"), "Slack", "slack"),
        from(color(1, 2, 3), "Code", "code"),
        from(image("d.png"), "Slack", "slack"),
        from(code("let e"), "Code", "code"),
        from(file("f.pdf"), "Files", "org.gnome.Nautilus"),
        from(image("g.png"), "Firefox", "firefox"),
        from(text("h"), "Slack", "slack"),
        from(secret(), "KeePassXC", "org.keepassxc.KeePassXC"),
        text("no source"),
    };
    items.push_back(ClipItem::notSavedPlaceholder(true, 1, "Huge", "org.huge", Date{}));
    return items;
}

}  // namespace

TEST(SearchFacets, NothingToSuggestWithoutSearchableItems) {
    for (const std::vector<ClipItem>& items : {std::vector<ClipItem>{}, std::vector<ClipItem>{secret(), secret()}}) {
        EXPECT_TRUE(SearchFacets::suggestions('#', "", items, {}).empty());
        EXPECT_TRUE(SearchFacets::suggestions('@', "", items, {}).empty());
    }
}

TEST(SearchFacets, KindsInFixedOrderWithCountsAndPrefixes) {
    const std::vector<ClipItem> items = history();
    struct Case {
        const char* prefix;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"", {"#images 3", "#files 1", "#code 1", "#colors 1", "#text 4"}},  // no links: count 0
        {"Pho", {"#images 3"}},                                              // through the alias "photos"
        {"col", {"#colors 1"}},
        {"te", {"#text 4"}},
        {"co", {"#code 1", "#colors 1"}},
        {"li", {}},
        {"zz", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rows(SearchFacets::suggestions('#', c.prefix, items, {})), c.expected) << c.prefix;

    EXPECT_EQ(rows(SearchFacets::suggestions('#', "", items, {kind("images"), kind("text")})),
              (std::vector<std::string>{"#files 1", "#code 1", "#colors 1"}))
        << "chosen kinds are not offered again, nor do they narrow the counts";

    PreferredLanguage british("en-GB");
    EXPECT_EQ(rows(SearchFacets::suggestions('#', "colou", items, {})), std::vector<std::string>{"#colours 1"});
}

TEST(SearchFacets, KindCountsFollowTheChosenApplications) {
    const std::vector<ClipItem> items = history();
    const SearchToken slack = SearchToken::app(AppFilter("slack", "Slack"));
    EXPECT_EQ(rows(SearchFacets::suggestions('#', "", items, {slack})),
              (std::vector<std::string>{"#images 1", "#text 3"}));
}

TEST(SearchFacets, ApplicationsByCountThenName) {
    const std::vector<ClipItem> items = history();
    EXPECT_EQ(rows(SearchFacets::suggestions('@', "", items, {})),
              (std::vector<std::string>{"@slack 4", "@firefox 2", "@vscode 2", "@files 1"}))
        << "Firefox before VS Code at equal counts; the sourceless text, secret and placeholder count for nothing";

    // Only kind chips narrow the scope; a chosen application is not offered again.
    const SearchToken slack = SearchToken::app(AppFilter("slack", "Slack"));
    EXPECT_EQ(rows(SearchFacets::suggestions('@', "", items, {kind("images"), slack})),
              std::vector<std::string>{"@firefox 2"});
    EXPECT_EQ(rows(SearchFacets::suggestions('@', "", items, {kind("images")})),
              (std::vector<std::string>{"@firefox 2", "@slack 1"}));

    // A filter that differs from the chip in any field is offered.
    const SearchToken macSlack = SearchToken::app(AppFilter("com.tinyspeck.slackmacgap", "Slack"));
    EXPECT_EQ(rows(SearchFacets::suggestions('@', "sl", items, {macSlack})), std::vector<std::string>{"@slack 4"});
}

TEST(SearchFacets, ApplicationPrefixesMatchSlugAliasesOrName) {
    const std::vector<ClipItem> items = {
        from(text("a"), "Code", "com.microsoft.VSCode"),
        from(text("b"), "Visual Studio Code - Insiders", "code-insiders"),
        from(text("c"), "Foo-Bar"),
        from(text("d"), "Zed"),
        from(text("e"), "arc"),
    };
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"code", {"@vscode 1", "@vscodeinsiders 1"}},                               // the alias "code"
        {"VIS", {"@vscode 1"}},                                                     // the alias "visualstudiocode"
        {"foo-", {"@foobar 1"}},                                                    // the lower-cased name only
        {"", {"@foobar 1", "@vscode 1", "@vscodeinsiders 1", "@zed 1", "@arc 1"}},  // "Zed" before "arc"
    };
    for (const auto& [prefix, expected] : cases)
        EXPECT_EQ(rows(SearchFacets::suggestions('@', prefix, items, {})), expected) << prefix;
}
