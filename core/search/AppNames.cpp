/*
 * Turns an application's identifier and recorded name into a short display name, a slug and
 * aliases. The identifier first passes through the helper table and is looked up in the identifier
 * table; failing that, the tidied name is looked up in the name table, and failing that too, the
 * slug is computed. nickname and slug walk these same steps and must be changed together, because
 * slugs from one are compared with slugs from the other. The tables are built on first use and
 * only read afterwards.
 */
#include "core/search/AppNames.h"

#include "core/support/Localization.h"
#include "core/text/Graphemes.h"
#include "core/text/Text.h"
#include "core/text/Utf8.h"

#include <unicode/uchar.h>

#include <unordered_map>

namespace vanto::AppNames {

namespace {

// The slug is stored beside the name because it cannot always be computed from it: "Universal
// Clipboard" has the slug "universal".
struct Row {
    std::string name;
    std::string slug;
    std::vector<std::string> aliases;
    // The name is one of ours, shown in the user's language.
    bool isLocalized = false;
};

using Table = std::unordered_map<std::string, Row>;

// A row whose slug is its name's.
Row named(std::string name, std::vector<std::string> aliases = {}) {
    // Must come before the name is moved into the row.
    std::string slug = slugify(name);
    return Row{std::move(name), std::move(slug), std::move(aliases)};
}

// The identifier credited to copies that arrived from another device.
constexpr std::string_view universalClipboardSource = "com.apple.universal-clipboard";

// Identifiers are matched exactly, including case. Rows shared by several identifiers give them
// one slug, so copies of the same application from macOS and Linux fall under one filter.
const Table& byBundleID() {
    static const Table table = [] {
        Row vsCode{"VS Code", "vscode", {"code", "visualstudiocode"}};
        Row vsCodeInsiders{"VS Code Insiders", "vscodeinsiders", {"code"}};
        Row chrome = named("Chrome", {"googlechrome"});
        Row cursor = named("Cursor");
        Row warp = named("Warp");
        Row slack = named("Slack");
        Row screenshot = named("Screenshot", {"screencapture"});
        return Table{
            {"com.microsoft.VSCode", vsCode},
            {"com.microsoft.VSCodeInsiders", vsCodeInsiders},
            {"com.google.Chrome", chrome},
            {"com.googlecode.iterm2", Row{"iTerm", "iterm", {"iterm2"}}},
            {"com.todesktop.230313mzl4w4u92", cursor},
            {"dev.warp.Warp-Stable", warp},
            {"company.thebrowser.Browser", named("Arc")},
            {"com.apple.MobileSMS", named("Messages", {"imessage", "sms"})},
            {"com.tinyspeck.slackmacgap", slack},
            {"com.figma.Desktop", named("Figma")},
            {"com.openai.chat", named("ChatGPT")},
            {"com.anthropic.claudefordesktop", named("Claude")},
            {"com.raycast.macos", named("Raycast")},
            {"com.apple.screenshot.launcher", screenshot},
            {std::string(universalClipboardSource),
             Row{"Universal Clipboard", "universal", {"iphone", "ipad", "handoff", "devices"}, true}},
            // The same applications as the desktop-file ids of their Linux packages (and Flatpaks).
            {"code", vsCode},
            {"com.visualstudio.code", vsCode},
            {"code-insiders", vsCodeInsiders},
            {"google-chrome", chrome},
            {"cursor", cursor},
            {"dev.warp.Warp", warp},
            {"slack", slack},
            {"com.slack.Slack", slack},
            // GNOME's screenshot tool stands where the macOS one does.
            {"org.gnome.Screenshot", screenshot},
        };
    }();
    return table;
}

// Helper processes and the application each stands for.
const std::unordered_map<std::string, std::string>& helpers() {
    // Looked up once, without following chains, so each value must be the final identifier.
    // "com.apple.screencaptureui" leads to the "Screenshot" row this way.
    static const std::unordered_map<std::string, std::string> table = {
        {"com.apple.screencaptureui", "com.apple.screenshot.launcher"},
    };
    return table;
}

// Keyed by the tidied display name.
const Table& byName() {
    // Keys must have the form tidy() returns, or they are never found: "Adobe Premiere Pro 2024"
    // arrives here as "Premiere Pro" and gets "premiere" instead of the computed "premierepro".
    static const Table table = {
        {"Premiere Pro", Row{"Premiere Pro", "premiere", {"premierepro"}}},
        {"After Effects", Row{"After Effects", "aftereffects", {"ae"}}},
        {"Lightroom Classic", Row{"Lightroom Classic", "lightroom", {"lightroomclassic"}}},
        // A name written as a domain: the word alone.
        {"draw.io", Row{"Draw", "draw", {"drawio"}}},
    };
    return table;
}

// The text must be longer than the prefix, so removing it never leaves an empty name.
std::string_view withoutPrefix(std::string_view text, std::string_view prefix) {
    return text.size() > prefix.size() && Text::startsWith(text, prefix) ? text.substr(prefix.size()) : text;
}

// Judges each character by the numeric value of its first code point, so numerals beyond ASCII
// digits count too. A dot has no such value: "2025" is numeric, "2.1" is not. The callback answers
// false to end the walk, as a later digit would otherwise overwrite the verdict.
bool isNumeric(std::string_view text) {
    bool numeric = true;
    Graphemes::forEach(text, [&](std::string_view character) {
        std::size_t offset = 0;
        numeric = u_getNumericValue(static_cast<UChar32>(Utf8::next(character, offset))) != U_NO_NUMERIC_VALUE;
        return numeric;
    });
    return numeric;
}

// Expects an identifier already passed through the helper table. The row lives in a static table,
// so the pointer stays valid.
const Row* bundleRow(const std::optional<std::string>& visibleID) {
    if (!visibleID) return nullptr;
    auto row = byBundleID().find(*visibleID);
    return row == byBundleID().end() ? nullptr : &row->second;
}

std::optional<std::string> visible(const std::optional<std::string>& bundleID) {
    if (!bundleID) return std::nullopt;
    return visibleBundleID(*bundleID);
}

// An application known by neither table: its tidied name, or, for a name without any ASCII letter or digit,
// its identifier, so that such applications do not all share one empty slug.
std::string fallbackSlug(const std::string& tidiedName, const std::optional<std::string>& visibleID) {
    std::string slug = slugify(tidiedName);
    // Dots are dropped as well: "org.example.App" gives "orgexampleapp". Without an identifier the
    // slug stays empty.
    if (slug.empty() && visibleID) slug = slugify(*visibleID);
    return slug;
}

}  // namespace

Nickname nickname(const std::optional<std::string>& bundleID, std::string_view appName) {
    std::optional<std::string> visibleID = visible(bundleID);
    // A known identifier wins whatever name was recorded. Only the name is translated, at each
    // call; the slug stays the same in every language.
    if (const Row* row = bundleRow(visibleID))
        return {row->isLocalized ? Localization::text(row->name) : row->name, row->slug, row->aliases};
    std::string tidied = tidy(appName);
    if (auto row = byName().find(tidied); row != byName().end())
        return {row->second.name, row->second.slug, row->second.aliases};
    // Computed before the tidied name is moved into the result.
    std::string slug = fallbackSlug(tidied, visibleID);
    return {std::move(tidied), std::move(slug), {}};
}

// Takes the same path as nickname but copies neither name nor aliases, which suits a call for each
// item.
std::string slug(const std::optional<std::string>& bundleID, std::string_view appName) {
    std::optional<std::string> visibleID = visible(bundleID);
    if (const Row* row = bundleRow(visibleID)) return row->slug;
    std::string tidied = tidy(appName);
    if (auto row = byName().find(tidied); row != byName().end()) return row->second.slug;
    return fallbackSlug(tidied, visibleID);
}

std::string visibleBundleID(const std::string& bundleID) {
    auto helper = helpers().find(bundleID);
    return helper == helpers().end() ? bundleID : helper->second;
}

// Other characters are dropped, not replaced by a similar letter: "Café 2" gives "caf2".
std::string slugify(std::string_view text) {
    std::string out;
    for (char c : Text::lowercased(text))
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) out += c;
    return out;
}

// Trimming comes first, so that a leading blank cannot hide a prefix and a trailing one cannot
// pass for the space before the version.
std::string tidy(std::string_view name) {
    std::string_view text = Text::trimmedOfSpacesAndTabs(name);
    text = withoutPrefix(text, "Adobe ");
    text = withoutPrefix(text, "Microsoft ");
    std::size_t lastSpace = text.rfind(' ');
    // Only the last word is tested, once: "Foo 2 3" becomes "Foo 2", and "Foo 2.1" stays whole. A
    // name without a space, such as "2048", is kept.
    if (lastSpace != std::string_view::npos && isNumeric(text.substr(lastSpace + 1))) text = text.substr(0, lastSpace);
    return std::string(text);
}

}  // namespace vanto::AppNames
