#include "core/model/TextLines.h"

#include "core/text/Graphemes.h"
#include "core/text/Text.h"

#include <vector>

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
    // Two ASCII bytes (never CR LF here) always meet at a character boundary.
    if (text.size() >= 2 && static_cast<unsigned char>(text[text.size() - 1]) < 0x80 &&
        static_cast<unsigned char>(text[text.size() - 2]) < 0x80)
        return text.substr(text.size() - 1);
    std::vector<std::size_t> bounds = Graphemes::boundaries(text);
    if (bounds.size() < 2) return {};
    std::size_t start = bounds[bounds.size() - 2];
    return text.substr(start);
}

// After these a line break reads as a plain space; after anything else as ", ".
bool endsClause(std::string_view character) {
    static constexpr std::string_view marks[] = {",", ";", ":", ".", "!", "?", "\u2014", "\u2013", "-"};
    for (std::string_view mark : marks)
        if (character == mark) return true;
    return false;
}

}  // namespace

std::string joinedLines(std::string_view text) {
    std::string out;
    std::string_view lastPiece;
    for (std::string_view line : Text::splitAtNewlines(text)) {
        std::string piece = collapsed(line);
        if (piece.empty()) continue;
        if (!out.empty()) out += endsClause(lastCharacter(lastPiece)) ? " " : ", ";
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
