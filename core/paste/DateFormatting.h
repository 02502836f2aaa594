#pragma once

#include <string>

namespace vanto::DateFormatting {

// Moments (seconds since 1970) as text, through ICU.

enum class Style { none, shortStyle, medium, longStyle };

// The locale's date and time styles in the time zone ("Jan 5, 2024, 4:15 PM" for medium and short in en_US).
std::string styled(double unixSeconds, Style date, Style time, const std::string& locale, const std::string& timeZone);
// ISO 8601 internet date-time in the time zone ("2024-01-05T16:15:00+01:00", "Z" for a zero offset), or the
// full date only ("2024-01-05").
std::string iso8601(double unixSeconds, const std::string& timeZone, bool withTime);

}  // namespace vanto::DateFormatting
