#pragma once

#include "core/support/Date.h"

#include <string>

namespace vanto::RelativeTime {

// How long before `now` the date was: "Just now", "5 min ago", "3 hr ago", "Yesterday", else the abbreviated
// month and day ("Mar 7"). Calendar days are those of the time zone; the date's form is the locale's. An empty
// time-zone or locale identifier means the system's.
std::string string(Date date, Date now, const std::string& timeZoneID = {}, const std::string& localeID = {});

// Remaining seconds as minutes and seconds, rounded up: "0:00", "1:01", "60:00".
std::string countdown(double seconds);

}  // namespace vanto::RelativeTime
