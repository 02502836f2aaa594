#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace vanto::Graphemes {

// User-perceived characters (extended grapheme clusters) of UTF-8 text, by ICU's rules.

// Byte offsets of every character start, followed by text.size(). Empty text gives {0}.
std::vector<std::size_t> boundaries(std::string_view text);
std::size_t count(std::string_view text);
// The first `n` characters (the whole text when it has fewer); reads no further than it needs.
std::string_view prefix(std::string_view text, std::size_t n);

// Calls `visit(character)` for each character in order; stops early when it returns false.
template <typename Visit>
void forEach(std::string_view text, Visit visit);

// Byte offset of the end of the character that starts at `offset`.
std::size_t nextBoundary(std::string_view text, std::size_t offset);
// Byte offset of the start of the character that ends at `offset` (a code-point boundary; 0 at the start).
std::size_t previousBoundary(std::string_view text, std::size_t offset);
// Whether `offset` (a code-point boundary) is a character boundary that the code points on either side tell
// without the break rules: neither joins its neighbours. False says nothing.
bool isPlainBoundary(std::string_view text, std::size_t offset);

// Walks one text character by character without setting up the break rules again for every step.
class Cursor {
public:
    explicit Cursor(std::string_view text);
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    // Byte offset of the end of the character that starts at `offset`.
    std::size_t next(std::size_t offset);
    // Byte offset of the start of the character that ends at `offset` (a code-point boundary; 0 at the start).
    std::size_t previous(std::size_t offset);

private:
    struct Rules;
    Rules& rules();

    std::string_view m_text;
    Rules* m_rules = nullptr;  // set up on the first non-ASCII step
};

}  // namespace vanto::Graphemes

#include "core/text/Graphemes.inl"
