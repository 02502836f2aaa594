#include "core/paste/Characters.h"

#include "core/text/Graphemes.h"
#include "core/text/Text.h"
#include "core/text/Utf8.h"

#include <unicode/uchar.h>

namespace vanto::Characters {

namespace {

char32_t firstScalar(std::string_view character) {
    if (character.empty()) return 0;
    std::size_t offset = 0;
    return Utf8::next(character, offset);
}

}  // namespace

std::string_view last(std::string_view text) {
    // A look back over the last character alone, never a walk over the whole text: a growing line asks again and
    // again.
    return text.substr(Graphemes::previousBoundary(text, text.size()));
}

bool isLetter(std::string_view character) {
    return !character.empty() && u_isUAlphabetic(static_cast<UChar32>(firstScalar(character)));
}

bool isNumber(std::string_view character) {
    return !character.empty() &&
           u_getIntPropertyValue(static_cast<UChar32>(firstScalar(character)), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

bool isLowercase(std::string_view character) {
    return !character.empty() && u_isULowercase(static_cast<UChar32>(firstScalar(character)));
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

bool startsWith(std::string_view text, std::string_view prefix) {
    if (!Text::startsWith(text, prefix)) return false;
    if (prefix.empty() || prefix.size() == text.size()) return true;
    return Graphemes::nextBoundary(text, prefix.size() - Characters::last(prefix).size()) == prefix.size();
}

}  // namespace vanto::Characters
