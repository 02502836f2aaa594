#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

// The small code tokenizer behind the preview's colouring: keywords, strings, numbers, comments and type names
// of twelve languages from short tables and a few scanning rules, without parsing. Pure functions.
namespace vanto::SyntaxHighlighter {

enum class Language { swift, javascript, python, go, rust, ruby, shell, json, html, css, sql, generic };

enum class TokenKind { keyword, string, number, comment, type };

// The bytes [start, end) of the UTF-8 text, on character (grapheme cluster) boundaries.
struct Token {
    std::size_t start = 0;
    std::size_t end = 0;
    TokenKind kind = TokenKind::keyword;

    friend bool operator==(const Token&, const Token&) = default;
};

// The longest text, in UTF-8 bytes, that is tokenized.
inline constexpr std::size_t maximumLength = 50'000;

// The tokens of valid UTF-8 text in text order, never overlapping; none for a text longer than maximumLength.
// Without a language, the language is guessed.
std::vector<Token> tokens(std::string_view text, std::optional<Language> language = std::nullopt);

// The language the first 2,000 characters of the text look like; generic when none fits.
Language guess(std::string_view text);

}  // namespace vanto::SyntaxHighlighter
