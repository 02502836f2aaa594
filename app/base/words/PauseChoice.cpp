#include "app/base/words/PauseChoice.h"

#include "app/base/words/LocalTime.h"
#include "app/base/words/Texts.h"

namespace vanto::PauseChoices {

namespace {

constexpr double secondsPerDay = 86400.0;

}  // namespace

QString title(PauseChoice choice) {
    switch (choice) {
        case PauseChoice::fifteenMinutes:
            return localized("For 15 Minutes");
        case PauseChoice::oneHour:
            return localized("For 1 Hour");
        case PauseChoice::untilTomorrow:
            return localized("Until Tomorrow");
    }
    return {};
}

Date end(PauseChoice choice, Date start, const QTimeZone& zone) {
    switch (choice) {
        case PauseChoice::fifteenMinutes:
            return start + 900.0;
        case PauseChoice::oneHour:
            return start + 3600.0;
        case PauseChoice::untilTomorrow:
            break;
    }
    const QDate tomorrow = LocalTime::dateTime(start, zone).date().addDays(1);
    const QDateTime morning(tomorrow, QTime(8, 0), zone);
    // A time that falls into a clock change is moved forward by Qt; a result on another day means there is none.
    if (!morning.isValid() || morning.date() != tomorrow) return start + secondsPerDay;
    return LocalTime::date(morning);
}

}  // namespace vanto::PauseChoices
