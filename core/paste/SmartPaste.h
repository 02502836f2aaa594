#pragma once

#include "core/paste/PasteDestination.h"
#include "core/paste/SmartPasteRules.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vanto::SmartPaste {

// Smart paste adapts a pasted text to the kind of application that receives it and records what it changed.

// What happens to an item's rich text (RTF and HTML).
enum class RichText {
    keep,        // written as copied
    matchStyle,  // restyled to the destination's style
    drop,        // not written; only plain text goes
};

// One change smart paste makes; raw values are the case names.
enum class Fix {
    wontRun,
    straightenedQuotes,
    removedPrompts,
    removedIndentation,
    rejoinedLines,
    trimmedEnd,
    removedInvisibles,
    matchedStyle,  // added by the popover's preview, never by apply()
    removedTracking,
};

inline constexpr std::array<Fix, 9> allFixes = {
    Fix::wontRun,    Fix::straightenedQuotes, Fix::removedPrompts, Fix::removedIndentation, Fix::rejoinedLines,
    Fix::trimmedEnd, Fix::removedInvisibles,  Fix::matchedStyle,   Fix::removedTracking};

std::string_view rawValue(Fix fix);
std::optional<Fix> fixFromRawValue(std::string_view raw);
// The localised explanation shown in the info bubble ("won’t run on paste", …).
std::string label(Fix fix);

struct Result {
    std::string text;
    // The text differs from the input.
    bool changed = false;
    RichText richText = RichText::keep;
    // Each change at most once, in the order first made.
    std::vector<Fix> fixes;

    friend bool operator==(const Result&, const Result&) = default;
};

// The text of a text or code item adapted to the destination.
Result apply(std::string_view text, bool isCode, PasteDestination destination, const SmartPasteRules& rules);

// What a paste would change, without the text: what a badge says.
struct Preview {
    std::vector<Fix> fixes;
    RichText richText = RichText::keep;

    friend bool operator==(const Preview&, const Preview&) = default;
};
// The most of a text that preview() reads.
inline constexpr std::size_t previewedBytes = 16'384;
// The fixes and rich-text decision of apply(), told from the text's start: at most previewedBytes, whole lines
// where it has them (a cut line would look short). The cost stays that of the head however long the text; the head
// cannot tell how the text ends, so `wontRun` is claimed only for a text read whole.
Preview preview(std::string_view text, bool isCode, PasteDestination destination, const SmartPasteRules& rules);

// A link without its tracking parameters, when the rules allow it.
Result applyToLink(std::string_view link, const SmartPasteRules& rules);
// The text pasted for a file item: shell-escaped paths joined by spaces for a terminal, else one path a line.
std::string paths(const std::vector<std::string>& paths, PasteDestination destination, const SmartPasteRules& rules);
// A path escaped for a shell: backslashes before ASCII characters other than letters, digits and "/._-+,:@%"
// (each Unicode scalar on its own, so a combining mark cannot hide one); single quotes around a path with a line
// separator; control characters as ANSI-C escapes outside quotes.
std::string shellEscaped(std::string_view path);
// The rich-text decision when the user explicitly asked for formatting.
RichText richTextWhenFormattingAsked(RichText decision, PasteDestination destination, const SmartPasteRules& rules);

}  // namespace vanto::SmartPaste
