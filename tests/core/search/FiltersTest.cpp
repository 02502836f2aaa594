#include "QueryItems.h"
#include "core/search/AppFilter.h"
#include "core/search/AppNames.h"
#include "core/search/SearchFilter.h"
#include "core/support/Localization.h"

#include <gtest/gtest.h>

using namespace vanto;
using namespace vanto::testing;

namespace {

std::optional<std::string> nameOf(const std::optional<SearchFilter>& filter) {
    if (!filter) return std::nullopt;
    return filter->name;
}

}  // namespace

TEST(SearchFilter, ExactlyAcceptsNamesInAnyCaseButNoAliases) {
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"IMAGES", "images"},    {"Images", "images"},     {"links", "links"},        {"colors", "colors"},
        {"image", std::nullopt}, {"photos", std::nullopt}, {"colours", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& [word, expected] : cases) EXPECT_EQ(nameOf(SearchFilter::exactly(word)), expected) << word;
}

TEST(SearchFilter, BritishSpellingAddsTheColoursTagName) {
    const SearchFilter colors = *SearchFilter::exactly("colors");
    EXPECT_EQ(colors.tag(), "#colors");
    {
        PreferredLanguage british("en-GB");
        EXPECT_TRUE(SearchFilter::usesBritishSpelling());
        EXPECT_EQ(nameOf(SearchFilter::exactly("Colours")), "colors");
        EXPECT_EQ(nameOf(SearchFilter::exactly("colors")), "colors");
        EXPECT_EQ(colors.tag(), "#colours");
        EXPECT_EQ(colors.name, "colors");
        EXPECT_EQ(SearchFilter::exactly("text")->tag(), "#text");
    }
    for (const char* language : {"en-US", "en", "de-DE", ""}) {
        PreferredLanguage other(language);
        EXPECT_FALSE(SearchFilter::usesBritishSpelling()) << language;
        EXPECT_EQ(SearchFilter::exactly("colours"), std::nullopt) << language;
    }
}

TEST(SearchFilter, PredicatesSortEveryKindIntoOneFilterAndSecretsIntoNone) {
    const std::pair<ClipItem, std::optional<std::string>> cases[] = {
        {image("Screenshot.png", MediaInfo::Art::window), "images"},
        {image("cat.gif", MediaInfo::Art::animatedImage), "images"},
        {image("clip.mp4", MediaInfo::Art::video), "images"},
        {file("report.pdf"), "files"},
        {link("https://example.com"), "links"},
        {code("let x = 1"), "code"},
        {color(255, 0, 0), "colors"},
        {text("hello"), "text"},
        {secret(), std::nullopt},
    };
    for (const auto& [item, expected] : cases) {
        std::optional<std::string> matched;
        for (const SearchFilter& filter : SearchFilter::all())
            if (filter.matches(item)) {
                EXPECT_EQ(matched, std::nullopt) << "two filters match " << item.title();
                matched = filter.name;
            }
        EXPECT_EQ(matched, expected) << item.title();
    }
}

TEST(SearchFilter, WordsAreLocalised) {
    Localization::setTranslator([](std::string_view key) { return key == "Images" ? "Bilder" : std::string(key); });
    const SearchFilter images = SearchFilter::all().front();
    EXPECT_EQ(images.displayName(), "Bilder");
    EXPECT_EQ(images.nounInSentence(), "images");
    EXPECT_EQ(images.summary(), "Photos, screenshots, GIFs and video");
    Localization::setTranslator(nullptr);

    SearchFilter custom{.name = "édité", .group = SearchFilter::Group::attribute, .predicate = nullptr};
    EXPECT_EQ(custom.displayName(), "Édité");
    EXPECT_EQ(custom.nounInSentence(), "édité");
}

TEST(AppNames, TidyAndSlugify) {
    const std::pair<const char*, const char*> tidied[] = {
        {"  Adobe Photoshop 2025\t", "Photoshop"},
        {"Adobe ", "Adobe"},
        {"Microsoft Excel", "Excel"},
        {"Adobe Premiere Pro 2024", "Premiere Pro"},
        {"Blender 4.2", "Blender 4.2"},
        {"Things 3", "Things"},
        {"Final Cut Pro", "Final Cut Pro"},
        {"Mixer ٣", "Mixer"},  // an Arabic-Indic digit is numeric too
        {"Line\nBreak 2", "Line\nBreak"},
    };
    for (const auto& [name, expected] : tidied) EXPECT_EQ(AppNames::tidy(name), expected) << name;

    const std::pair<const char*, const char*> slugs[] = {
        {"iTerm", "iterm"},        {"VS Code", "vscode"},    {"Notes & Tasks", "notestasks"},
        {"Blender 4", "blender4"}, {"Café Noir", "cafnoir"}, {"拼音输入", ""},
        {"\u212A", "k"},  // the Kelvin sign lower-cases to an ASCII k
    };
    for (const auto& [text, expected] : slugs) EXPECT_EQ(AppNames::slugify(text), expected) << text;
}

TEST(AppNames, NicknamesByIdentifierThenByName) {
    struct Case {
        std::optional<std::string> bundleID;
        const char* appName;
        AppNames::Nickname expected;
    };
    const Case cases[] = {
        {"com.google.Chrome", "Google Chrome", {"Chrome", "chrome", {"googlechrome"}}},
        {"com.apple.screencaptureui", "screencaptureui", {"Screenshot", "screenshot", {"screencapture"}}},
        {"com.microsoft.VSCode", "Code", {"VS Code", "vscode", {"code", "visualstudiocode"}}},
        {"com.googlecode.iterm2", "iTerm2", {"iTerm", "iterm", {"iterm2"}}},
        {std::nullopt, "Adobe Photoshop 2025", {"Photoshop", "photoshop", {}}},
        {std::nullopt, "Things 3", {"Things", "things", {}}},
        {"com.unknown.app", "Adobe After Effects 2025", {"After Effects", "aftereffects", {"ae"}}},
        {std::nullopt, "draw.io", {"Draw", "draw", {"drawio"}}},
        // Linux desktop-file ids of the same applications.
        {"code", "Visual Studio Code", {"VS Code", "vscode", {"code", "visualstudiocode"}}},
        {"code-insiders", "Visual Studio Code - Insiders", {"VS Code Insiders", "vscodeinsiders", {"code"}}},
        {"google-chrome", "Google Chrome", {"Chrome", "chrome", {"googlechrome"}}},
        {"com.slack.Slack", "Slack", {"Slack", "slack", {}}},
        {"org.gnome.Screenshot", "Screenshot", {"Screenshot", "screenshot", {"screencapture"}}},
        // Identifiers keep their case: another spelling is another application.
        {"Code", "Code", {"Code", "code", {}}},
        {"org.gnome.Terminal", "Terminal", {"Terminal", "terminal", {}}},
        // A name without ASCII letters or digits takes its slug from the identifier; without one it has none.
        {"org.example.Pinyin", "拼音输入", {"拼音输入", "orgexamplepinyin", {}}},
        {std::nullopt, "拼音输入", {"拼音输入", "", {}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AppNames::nickname(c.bundleID, c.appName), c.expected) << c.appName;
        EXPECT_EQ(AppNames::slug(c.bundleID, c.appName), c.expected.slug) << c.appName;
    }

    Localization::setTranslator(
        [](std::string_view key) { return key == "Universal Clipboard" ? "Presse-papiers" : std::string(key); });
    EXPECT_EQ(AppNames::nickname("com.apple.universal-clipboard", "").name, "Presse-papiers");
    Localization::setTranslator(nullptr);
    EXPECT_EQ(AppNames::visibleBundleID("com.apple.screencaptureui"), "com.apple.screenshot.launcher");
    EXPECT_EQ(AppNames::visibleBundleID("firefox"), "firefox");
}

TEST(AppFilter, PresentListsEachApplicationOnceInOrderOfFirstItem) {
    std::vector<ClipItem> items = {
        from(text("a"), "Slack", "slack"),
        from(secret(), "KeePassXC", "org.keepassxc.KeePassXC"),
        from(image("shot.png"), "screencaptureui", "com.apple.screencaptureui"),
        from(image("other.png"), "Screenshot", "com.apple.screenshot.launcher"),
        from(text("b"), "Slack Beta", "slack"),
        from(text("c"), "Things 3"),
        from(text("d"), std::nullopt, "org.gnome.Terminal"),
        text("no source"),
    };
    items.push_back(ClipItem::notSavedPlaceholder(false, 1, "Huge", "org.huge", Date{}));

    std::vector<AppFilter> apps = AppFilter::present(items);
    ASSERT_EQ(apps.size(), 4u);
    EXPECT_EQ(apps[0], AppFilter("slack", "Slack"));
    EXPECT_EQ(apps[1].bundleID, "com.apple.screenshot.launcher");
    EXPECT_EQ(apps[1].tag(), "@screenshot");
    EXPECT_EQ(apps[2].id(), "name:Things");
    EXPECT_EQ(apps[2].slug, "things");
    EXPECT_EQ(apps[3].name, "org.gnome.Terminal") << "the identifier stands in for a missing name";

    EXPECT_TRUE(AppFilter::present({secret(), secret()}).empty());
}

TEST(AppFilter, MatchesByNicknameSlug) {
    AppFilter things(std::nullopt, "Things");
    EXPECT_TRUE(things.matches(from(text("x"), "Things 3")));
    EXPECT_TRUE(things.matches(from(text("x"), "Things", "com.culturedcode.ThingsMac")));
    EXPECT_FALSE(things.matches(text("x")));
    EXPECT_FALSE(things.matches(from(text("x"), "Thongs")));

    AppFilter vsCode("code", "Visual Studio Code");
    EXPECT_TRUE(vsCode.matches(from(text("x"), "Code", "com.microsoft.VSCode")));
    EXPECT_TRUE(vsCode.matches(from(text("x"), "VS Code")));
}

TEST(AppFilter, ApplicationsWithoutLatinNamesStaySeparate) {
    ClipItem pinyin = from(text("a"), "拼音输入", "org.example.Pinyin");
    ClipItem zhuyin = from(text("b"), "注音输入", "org.example.Zhuyin");
    ClipItem nameless = from(text("c"), "无名");

    std::vector<AppFilter> apps = AppFilter::present({pinyin, zhuyin, nameless});
    ASSERT_EQ(apps.size(), 2u) << "an application that gives no slug is not offered";
    EXPECT_TRUE(apps[0].matches(pinyin));
    EXPECT_FALSE(apps[0].matches(zhuyin));
    EXPECT_FALSE(apps[1].matches(pinyin));
    EXPECT_TRUE(apps[1].matches(zhuyin));

    AppFilter empty(std::nullopt, "无名");
    EXPECT_EQ(empty.slug, "");
    EXPECT_FALSE(empty.matches(nameless)) << "an empty slug matches nothing";
}
