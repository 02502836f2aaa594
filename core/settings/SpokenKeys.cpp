#include "core/settings/SpokenKeys.h"

#include "core/support/Localization.h"
#include "core/text/Graphemes.h"
#include "core/text/Utf8.h"

#include <optional>
#include <vector>

namespace vanto::SpokenKeys {

namespace {

constexpr std::string_view rangeSeparator = " \u2013 ";
constexpr std::string_view groupSeparator = "  ";

std::vector<std::string_view> split(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t found = text.find(separator, start);
        if (found == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, found - start));
        start = found + separator.size();
    }
}

// The spoken word of a key glyph; none for any other character.
std::optional<std::string> glyphWord(std::string_view character) {
    struct Glyph {
        std::string_view glyph;
        std::string_view word;
    };
    static constexpr Glyph glyphs[] = {
        {"⌘", "Control"},  {"⌥", "Alt"},        {"⇧", "Shift"},      {"⌃", "Super"},       {"↩", "Enter"},
        {"⌤", "Enter"},    {"⌫", "Backspace"},  {"⌦", "Delete"},     {"⎋", "Escape"},      {"⇥", "Tab"},
        {"↑", "Up Arrow"}, {"↓", "Down Arrow"}, {"←", "Left Arrow"}, {"→", "Right Arrow"},
    };
    // The middle dot separates like a pause, in every language.
    if (character == "·") return ",";
    for (const Glyph& g : glyphs)
        if (character == g.glyph) return Localization::text(g.word);
    return std::nullopt;
}

// The Linux key names that are abbreviations on screen.
std::string spokenWord(std::string word) {
    if (word == "Ctrl") return Localization::text("Control");
    if (word == "Esc") return Localization::text("Escape");
    return word;
}

std::string spokenGroup(std::string_view group) {
    std::vector<std::string_view> characters;
    Graphemes::forEach(group, [&](std::string_view c) {
        characters.push_back(c);
        return true;
    });
    std::vector<std::string> words;
    std::string word;
    auto closeWord = [&] {
        if (!word.empty()) words.push_back(spokenWord(std::move(word)));
        word.clear();
    };
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const std::string_view c = characters[i];
        if (std::optional<std::string> name = glyphWord(c)) {
            closeWord();
            words.push_back(std::move(*name));
        } else if (c == " ") {
            closeWord();
        } else if (c == "+" && !word.empty() && i + 1 < characters.size() && characters[i + 1] != " ") {
            closeWord();  // "Ctrl+C"; a "+" that is the key itself ("Ctrl++") stays a word
        } else {
            word += c;
        }
    }
    closeWord();
    std::string out;
    for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
    return out;
}

}  // namespace

std::string text(std::string_view keys) {
    const std::string label = Utf8::repaired(keys);
    if (const std::vector<std::string_view> ends = split(label, rangeSeparator); ends.size() == 2) {
        const std::string from = text(ends[0]), to = text(ends[1]);
        return Localization::format("%@ to %@", {from, to});
    }
    std::string out;
    bool first = true;
    for (std::string_view group : split(label, groupSeparator)) {
        if (!first) out += ", ";
        out += spokenGroup(group);
        first = false;
    }
    return out;
}

}  // namespace vanto::SpokenKeys
