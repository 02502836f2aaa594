#pragma once

#include "core/sensitive/ByteRange.h"
#include "core/sensitive/SensitiveMatch.h"

#include <string_view>
#include <vector>

namespace vanto::SensitiveDataDetector {

// The card kind's prefilter windows: runs of at least 12 ASCII digits with single blanks or hyphens between
// digits, found by one pass over the bytes.
std::vector<ByteRange> cardRegions(std::string_view text);

// Card numbers inside the windows (which come in text order), in text order, masked as four bullets, a blank
// and the last four digits. A number counts only when it was copied the way people copy card numbers: first in the
// copy, after a card word on its line, or in the usual groups (and not glued to a URL).
std::vector<SensitiveMatch> cards(std::string_view text, const std::vector<ByteRange>& windows);

}  // namespace vanto::SensitiveDataDetector
