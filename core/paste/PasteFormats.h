#pragma once

#include "core/model/ClipItem.h"
#include "core/model/ColorValue.h"
#include "core/paste/FormatContext.h"
#include "core/paste/PasteFormat.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vanto::PasteFormats {

// The alternative renderings of an item: a colour in other notations, a link as Markdown or without tracking,
// JSON pretty or compact, a timestamp or a date in other forms, a path expanded, abbreviated, quoted or as a
// file URL.

// Text and code whose trimmed text has more characters are not recognised.
inline constexpr std::size_t maximumLength = 100000;

struct Offer {
    FormatFamily family;
    std::vector<PasteFormat> formats;

    friend bool operator==(const Offer&, const Offer&) = default;
};

// The item's family and its distinct, non-empty renderings; none unless at least two remain.
std::optional<Offer> formats(const ClipItem& item, const FormatContext& context = {});
// The identifier when one of the formats bears it.
std::optional<std::string> remembered(const std::optional<std::string>& id, const std::vector<PasteFormat>& formats);
// The text for a shell command line: a backslash before every character outside letters, digits and
// "/._-+,:@%" (and before every such ASCII scalar inside a character), a leading "~" left for the shell to
// expand; a text with control characters is quoted with ANSI-C escapes instead.
std::string shellEscaped(std::string_view text);
// "hex", "rgb" or "hsl".
std::string_view id(ColorFormat format);

}  // namespace vanto::PasteFormats
