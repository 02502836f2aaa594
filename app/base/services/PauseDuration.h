#pragma once

#include "app/base/words/PauseChoice.h"

#include <QString>

#include <optional>

namespace vanto {

// The durations the pause intent takes, one for each pause choice of the tray menu.
enum class PauseDuration { fifteenMinutes, oneHour, untilTomorrow };

namespace PauseDurations {

// The duration named on the bus and the command line: "15m", "1h", "tomorrow"; the empty text is the intent's
// default, one hour. None for anything else.
std::optional<PauseDuration> fromArgument(const QString& argument);
// The accepted names, for messages: "15m, 1h or tomorrow".
QString acceptedArguments();
PauseChoice choice(PauseDuration duration);

}  // namespace PauseDurations
}  // namespace vanto
