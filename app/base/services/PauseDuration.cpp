#include "app/base/services/PauseDuration.h"

namespace vanto::PauseDurations {

std::optional<PauseDuration> fromArgument(const QString& argument) {
    if (argument == QLatin1String("15m")) return PauseDuration::fifteenMinutes;
    if (argument == QLatin1String("1h") || argument.isEmpty()) return PauseDuration::oneHour;
    if (argument == QLatin1String("tomorrow")) return PauseDuration::untilTomorrow;
    return std::nullopt;
}

QString acceptedArguments() {
    return QStringLiteral("15m, 1h or tomorrow");
}

PauseChoice choice(PauseDuration duration) {
    switch (duration) {
        case PauseDuration::fifteenMinutes:
            return PauseChoice::fifteenMinutes;
        case PauseDuration::oneHour:
            return PauseChoice::oneHour;
        case PauseDuration::untilTomorrow:
            return PauseChoice::untilTomorrow;
    }
    return PauseChoice::oneHour;
}

}  // namespace vanto::PauseDurations
