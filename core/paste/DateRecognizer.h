#pragma once

#include "core/paste/FormatContext.h"

#include <optional>
#include <string_view>
#include <vector>

namespace vanto::DateRecognizer {

// Recognises a text that is wholly one date, with or without a time.

struct RecognizedDate {
    double unixSeconds = 0;
    // The text names a time of day (see givesTime).
    bool givesTime = false;
};

// The ICU patterns tried, in order, each strict (not lenient) and required to consume the whole text:
//   dates:      yyyy-MM-dd · MMMM d, yyyy · MMM d, yyyy · EEEE, MMMM d, yyyy · EEE, MMM d, yyyy · d MMMM yyyy ·
//               d MMM yyyy · EEEE, d MMMM yyyy · d. MMMM yyyy · EEEE, d. MMMM yyyy · M/d/yyyy · M/d/yy · d.M.yyyy
//   with times: yyyy-MM-dd HH:mm · yyyy-MM-dd HH:mm:ss · yyyy-MM-dd'T'HH:mm:ss · yyyy-MM-dd'T'HH:mm:ssXXX ·
//               yyyy-MM-dd'T'HH:mm:ss.SSSXXX · MMMM d, yyyy h:mm a · MMMM d, yyyy 'at' h:mm a · MMMM d, yyyy h a ·
//               MMM d, yyyy h:mm a · MMM d, yyyy, h:mm a · M/d/yyyy h:mm a · M/d/yyyy HH:mm · d MMMM yyyy HH:mm ·
//               d.M.yyyy HH:mm · EEE, d MMM yyyy HH:mm:ss Z
// "M/d" becomes "d/M" where the context's locale writes the day first in its short numeric date.
const std::vector<const char*>& patterns();

// A text of at most 80 characters without line breaks that one pattern reads whole, in English or in the
// context's locale, and that lies between 1900-01-01 and 2200-01-01 UTC. Times without a zone are read in the
// context's time zone; a date alone stands for its midnight.
std::optional<RecognizedDate> recognize(std::string_view text, const FormatContext& context);

// Builds this thread's parsers for the context, which the first recognition would otherwise build: tens of
// milliseconds that would fall on the first opening of the panel.
void prepare(const FormatContext& context);

// The text holds ":", or "am" or "pm" (any case) as a whole word.
bool givesTime(std::string_view text);

}  // namespace vanto::DateRecognizer
