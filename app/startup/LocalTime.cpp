/*
 * Converts between Date's Unix seconds and Qt's milliseconds.
 */
#include "app/startup/LocalTime.h"

#include <cmath>

namespace vanto::LocalTime {

QDateTime dateTime(Date date, const QTimeZone& zone) {
    // Rounds instead of truncating, so 1.9996 s becomes 2000 ms, not 1999; a bare cast would cut
    // it.
    return QDateTime::fromMSecsSinceEpoch(std::llround(date.unixSeconds() * 1000.0), zone);
}

Date date(const QDateTime& dateTime) {
    return Date::fromUnix(static_cast<double>(dateTime.toMSecsSinceEpoch()) / 1000.0);
}

QString shortTime(Date date, const QTimeZone& zone, const QLocale& locale) {
    return locale.toString(dateTime(date, zone).time(), QLocale::ShortFormat);
}

}  // namespace vanto::LocalTime
