#pragma once

#include "core/support/Date.h"

#include <QString>
#include <QTimeZone>

#include <array>

namespace vanto {

// How long capture pauses when the user pauses it from the tray menu or the command line.
enum class PauseChoice { fifteenMinutes, oneHour, untilTomorrow };

namespace PauseChoices {

inline constexpr std::array<PauseChoice, 3> allCases = {PauseChoice::fifteenMinutes, PauseChoice::oneHour,
                                                        PauseChoice::untilTomorrow};

// "For 15 Minutes", "For 1 Hour", "Until Tomorrow", in the user's language.
QString title(PauseChoice choice);

// When a pause that starts at `start` ends: 15 minutes or an hour later, or "until tomorrow" at 08:00 on the next
// calendar day of `zone` (a start at 00:30 also ends the next day, not the same morning). Should the zone have
// no 08:00 that day, a day after the start.
Date end(PauseChoice choice, Date start, const QTimeZone& zone = QTimeZone::systemTimeZone());

}  // namespace PauseChoices
}  // namespace vanto
