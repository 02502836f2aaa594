#include "core/settings/KeyNames.h"

#include "core/settings/ModifierFlags.h"
#include "core/text/Graphemes.h"
#include "core/text/Text.h"
#include "core/text/Utf8.h"

#include <unicode/uchar.h>

namespace vanto {

namespace KeyNames {

std::vector<std::string> modifierNames(std::uint64_t flags) {
    std::vector<std::string> names;
    if (flags & ModifierFlags::command) names.push_back("Ctrl");
    if (flags & ModifierFlags::option) names.push_back("Alt");
    if (flags & ModifierFlags::shift) names.push_back("Shift");
    if (flags & ModifierFlags::control) names.push_back("Super");
    return names;
}

namespace {

std::uint64_t modifierOfGlyph(char32_t glyph) {
    switch (glyph) {
        case U'⌘':
            return ModifierFlags::command;
        case U'⌥':
            return ModifierFlags::option;
        case U'⇧':
            return ModifierFlags::shift;
        case U'⌃':
            return ModifierFlags::control;
        default:
            return 0;
    }
}

std::string nameOfKeyGlyph(char32_t glyph) {
    switch (glyph) {
        case U'↩':
        case U'⌤':
            return "Enter";
        case U'⎋':
            return "Esc";
        case U'⌫':
            return "Backspace";
        case U'⌦':
            return "Delete";
        case U'⇥':
            return "Tab";
        default:
            return {};
    }
}

}  // namespace

std::string fromGlyphs(std::string_view glyphs) {
    const std::string text = Utf8::repaired(glyphs);
    std::uint64_t flags = 0;
    std::string key;
    for (std::size_t offset = 0; offset < text.size();) {
        const std::size_t start = offset;
        const char32_t codePoint = Utf8::next(text, offset);
        if (const std::uint64_t modifier = modifierOfGlyph(codePoint)) {
            flags |= modifier;
        } else if (std::string name = nameOfKeyGlyph(codePoint); !name.empty()) {
            key += name;
        } else {
            key.append(text, start, offset - start);
        }
    }
    std::vector<std::string> parts = modifierNames(flags);
    parts.push_back(key);
    return joined(parts);
}

std::string inSentence(std::string_view sentence) {
    const std::string text = Utf8::repaired(sentence);
    // The code point at `offset` (none at the end) and the offset after it.
    auto peek = [&](std::size_t offset, std::size_t& after) -> char32_t {
        after = offset;
        return offset < text.size() ? Utf8::next(text, after) : U'\0';
    };
    std::string out;
    std::size_t offset = 0;
    while (offset < text.size()) {
        std::size_t after = offset;
        const char32_t first = peek(offset, after);
        if (!modifierOfGlyph(first) && nameOfKeyGlyph(first).empty()) {
            out.append(text, offset, after - offset);
            offset = after;
            continue;
        }
        std::size_t end = offset;
        bool hasModifier = false;
        while (end < text.size() && modifierOfGlyph(peek(end, after))) {
            hasModifier = true;
            end = after;
        }
        // "⌘-click": the hyphen joins the modifiers to a word.
        bool joinsWord = false;
        if (end < text.size()) {
            const char32_t key = peek(end, after);
            std::size_t unused = 0;
            if (!nameOfKeyGlyph(key).empty()) {
                end = after;
            } else if (hasModifier && key == U'-' && u_isUAlphabetic(static_cast<UChar32>(peek(after, unused)))) {
                joinsWord = true;
            } else if (hasModifier && !Text::isWhitespace(key)) {
                end = Graphemes::nextBoundary(text, end);
            }
        }
        out += fromGlyphs(std::string_view(text).substr(offset, end - offset));
        if (joinsWord) {
            out += '+';
            ++end;  // the hyphen
        }
        offset = end;
    }
    return out;
}

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& part : parts) {
        if (part.empty()) continue;
        if (!out.empty()) out += '+';
        out += part;
    }
    return out;
}

}  // namespace KeyNames
}  // namespace vanto
