#pragma once

#include "app/gui/look/Theme.h"
#include "core/syntax/SyntaxHighlighter.h"

#include <QTextCharFormat>

#include <string_view>
#include <vector>

// The colouring of code in the preview: the highlighter's tokens (language guessed) as ranges of the shown text.
namespace vanto::SyntaxColors {

// One coloured range, in UTF-16 positions of the text.
struct Span {
    int start = 0;
    int length = 0;
    SyntaxHighlighter::TokenKind kind = SyntaxHighlighter::TokenKind::keyword;

    friend bool operator==(const Span&, const Span&) = default;
};

// The coloured ranges of valid UTF-8 text, in text order; none for a text over SyntaxHighlighter::maximumLength
// bytes. A token that does not start and end between code points is skipped.
std::vector<Span> attributed(std::string_view source);

// How a kind is drawn over the text's own look: keywords pink in the semibold monospaced font at 13, strings red,
// numbers purple, comments in the secondary label colour, types teal; the theme's light or dark shades.
QTextCharFormat format(SyntaxHighlighter::TokenKind kind, const Theme& theme);

}  // namespace vanto::SyntaxColors
