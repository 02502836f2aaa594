#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vanto {

// The ways a text item can be pasted or copied. Raw values are the case names (stored in the settings).
enum class TextFormat { original, plain, cleanedUp, singleLine, straightQuotes };

namespace TextFormats {

inline constexpr std::array<TextFormat, 5> allCases = {TextFormat::original, TextFormat::plain, TextFormat::cleanedUp,
                                                       TextFormat::singleLine, TextFormat::straightQuotes};
// The three formats that transform the text, in menu order.
inline constexpr std::array<TextFormat, 3> allCleanups = {TextFormat::cleanedUp, TextFormat::singleLine,
                                                          TextFormat::straightQuotes};

std::string_view rawValue(TextFormat format);
// Exactly the five raw values; anything else gives none.
std::optional<TextFormat> fromRawValue(std::string_view raw);

struct Result {
    std::string text;
    // The item's rich text and HTML may go with it.
    bool keepsRichText = false;
    // The text differs from the item's text.
    bool changed = false;

    friend bool operator==(const Result&, const Result&) = default;
};

// The text in that format; code is cleaned up without rejoining lines.
Result apply(TextFormat format, std::string_view text, bool isCode);
// The clean-up formats that would change this text, in menu order (what the item menu offers).
std::vector<TextFormat> cleanups(std::string_view text, bool isCode);
// The localised Paste or Copy menu title.
std::string menuTitle(TextFormat format, bool copying);
// Whether a paste in this format carries rich text, given the key used and the plain-text default.
bool keepsFormatting(TextFormat format, bool viaPlainTextKey, bool plainByDefault);

}  // namespace TextFormats
}  // namespace vanto
