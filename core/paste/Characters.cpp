/*
 * Classifies single user-perceived characters and judges lines of text for paste rules. The
 * letter, number, case and width tests decode the first scalar and ask ICU about it, so combining
 * marks behind it have no say. The sentence tests work on whole lines: one peels closing marks off
 * the end with `last`, the other looks inside for a mark followed by a capital. Nothing is stored,
 * and returned views point into the caller's text.
 */
#include "core/paste/Characters.h"

#include "core/text/Graphemes.h"
#include "core/text/Text.h"
#include "core/text/Utf8.h"

#include <unicode/uchar.h>

#include <algorithm>

namespace vanto::Characters {

namespace {

// Empty input gives 0, as a real NUL does, so the letter, number and case tests check for
// emptiness themselves.
char32_t firstScalar(std::string_view character) {
    if (character.empty()) return 0;
    std::size_t offset = 0;
    return Utf8::next(character, offset);
}

}  // namespace

bool isOneOf(std::string_view character, std::initializer_list<std::string_view> set) {
    return std::find(set.begin(), set.end(), character) != set.end();
}

std::string_view last(std::string_view text) {
    // A look back over the last character alone, never a walk over the whole text: a growing line asks again and
    // again.
    return text.substr(Graphemes::previousBoundary(text, text.size()));
}

bool isLetter(std::string_view character) {
    return !character.empty() && u_isUAlphabetic(static_cast<UChar32>(firstScalar(character)));
}

// ICU's numeric type covers more than decimal digits: "½" and "Ⅷ" count as numbers too.
bool isNumber(std::string_view character) {
    return !character.empty() &&
           u_getIntPropertyValue(static_cast<UChar32>(firstScalar(character)), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

bool isLowercase(std::string_view character) {
    return !character.empty() && u_isULowercase(static_cast<UChar32>(firstScalar(character)));
}

bool isUppercase(std::string_view character) {
    return !character.empty() && u_isUUppercase(static_cast<UChar32>(firstScalar(character)));
}

std::size_t columns(std::string_view character) {
    // A single UTF-8 byte is ASCII and one column wide, which spares the property lookup.
    if (character.size() == 1) return 1;
    const auto width = u_getIntPropertyValue(static_cast<UChar32>(firstScalar(character)), UCHAR_EAST_ASIAN_WIDTH);
    return width == U_EA_WIDE || width == U_EA_FULLWIDTH ? 2 : 1;
}

bool isWhitespace(std::string_view character) {
    return Text::isWhitespaceCharacter(character);
}

bool containsLineBreak(std::string_view text) {
    std::size_t offset = 0;
    while (offset < text.size())
        if (Text::isNewline(Utf8::next(text, offset))) return true;
    return false;
}

bool endsSentence(std::string_view line) {
    // On a blank line the search gives npos, and npos + 1 wraps to 0: the line becomes empty and
    // the answer is false.
    line = line.substr(0, line.find_last_not_of(" \t") + 1);
    std::string_view character = last(line);
    while (isOneOf(character, {"\"", "'", ")", "]", "\u201D", "\u2019", "\u00BB"})) {
        line.remove_suffix(character.size());
        character = last(line);
    }
    return isOneOf(character, {".", "!", "?", "\u2026", "\u3002", "\uFF01", "\uFF1F", "\u061F"});
}

bool holdsOneSentence(std::string_view content) {
    // Cuts off the last visible character as well, since a mark there ends this sentence and
    // starts no other.
    const std::string_view inner = content.substr(0, content.find_last_not_of(" \t"));
    // A full stop, an exclamation or a question mark, spaces, and a capital start the next sentence; an ellipsis or
    // a dot in an option ("=. -f") does not.
    for (std::size_t at = inner.find_first_of(".!?"); at != std::string_view::npos;
         at = inner.find_first_of(".!?", at + 1)) {
        // Skips the third dot of "..."; the first two fall to the check below because no space
        // follows them.
        if (inner[at] == '.' && at >= 2 && inner.substr(at - 2, 2) == "..") continue;
        const std::size_t next = inner.find_first_not_of(' ', at + 1);
        if (next == at + 1 || next == std::string_view::npos) continue;
        if (isUppercase(inner.substr(next, Graphemes::nextBoundary(inner, next) - next))) return false;
    }
    return true;
}

bool startsWith(std::string_view text, std::string_view prefix) {
    if (!Text::startsWith(text, prefix)) return false;
    if (prefix.empty() || prefix.size() == text.size()) return true;
    // Asks where the prefix's last character ends within the text. For "```" followed by a
    // two-byte combining mark, the boundary after offset 2 is 5, not 3, so there is no match.
    return Graphemes::nextBoundary(text, prefix.size() - Characters::last(prefix).size()) == prefix.size();
}

}  // namespace vanto::Characters
