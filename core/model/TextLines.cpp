#include "core/model/TextLines.h"

#include "core/text/Graphemes.h"
#include "core/text/Text.h"
#include "core/text/Utf8.h"

#include <unicode/uchar.h>

namespace vanto {

namespace {

// The words of a piece joined by single spaces.
std::string collapsed(std::string_view piece) {
    std::string out;
    out.reserve(piece.size());
    Text::forEachWord(piece, [&out](std::string_view word) {
        if (!out.empty()) out += ' ';
        out += word;
    });
    return out;
}

std::string_view lastCharacter(std::string_view text) {
    if (text.empty()) return {};
    // Two ASCII bytes (never CR LF here) always meet at a character boundary, and a text's start is one.
    if (static_cast<unsigned char>(text.back()) < 0x80 &&
        (text.size() == 1 || static_cast<unsigned char>(text[text.size() - 2]) < 0x80))
        return text.substr(text.size() - 1);
    return text.substr(Graphemes::previousBoundary(text, text.size()));
}

// One character of a single code point of the Unicode category (a bracket carrying a mark is no bracket).
bool isAlone(std::string_view character, UCharCategory category) {
    if (character.empty()) return false;
    std::size_t end = 0;
    const char32_t c = Utf8::next(character, end);
    return end == character.size() && u_charType(static_cast<UChar32>(c)) == category;
}

// After these a line break reads as a plain space; after anything else as ", ": the marks that end a clause, and an
// opening bracket, which holds what follows it ("{" then "\"user\": 1," reads "{ \"user\": 1,").
bool joinsWithSpace(std::string_view character) {
    static constexpr std::string_view marks[] = {",", ";", ":", ".", "!", "?", "\u2014", "\u2013", "-"};
    for (std::string_view mark : marks)
        if (character == mark) return true;
    return isAlone(character, U_START_PUNCTUATION);
}

// A piece that begins with a closing bracket closes what came before: no comma in between.
bool beginsWithClosing(std::string_view piece) {
    std::size_t end = 0;
    if (piece.empty() || u_charType(static_cast<UChar32>(Utf8::next(piece, end))) != U_END_PUNCTUATION) return false;
    return Graphemes::nextBoundary(piece, 0) == end;
}

}  // namespace

std::string joinedLines(std::string_view text) {
    std::string out;
    std::string_view lastPiece;
    for (std::string_view line : Text::splitAtNewlines(text)) {
        std::string piece = collapsed(line);
        if (piece.empty()) continue;
        if (!out.empty()) out += joinsWithSpace(lastCharacter(lastPiece)) || beginsWithClosing(piece) ? " " : ", ";
        out += piece;
        lastPiece = std::string_view(out).substr(out.size() - piece.size());
    }
    return out;
}

std::string firstLine(std::string_view text) {
    for (std::string_view line : Text::splitAtNewlines(text)) {
        std::string piece = collapsed(line);
        if (!piece.empty()) return piece;
    }
    return {};
}

std::string singleLine(std::string_view text) {
    return collapsed(text);
}

}  // namespace vanto
