#pragma once

#include <string>
#include <string_view>

namespace vanto {

// The line operations behind titles, also used by views and paste clean-ups.

// Non-empty lines with their whitespace collapsed, joined by ", " (or by " " after , ; : . ! ? — – -).
std::string joinedLines(std::string_view text);
// The first line that is not blank, its whitespace collapsed; empty when there is none.
std::string firstLine(std::string_view text);
// All whitespace runs (line breaks included) collapsed to one space, leading and trailing ones dropped.
std::string singleLine(std::string_view text);

}  // namespace vanto
