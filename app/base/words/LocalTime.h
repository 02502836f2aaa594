#pragma once

#include "core/support/Date.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

namespace vanto::LocalTime {

QDateTime dateTime(Date date, const QTimeZone& zone);
Date date(const QDateTime& dateTime);
// A time format with its seconds and fractions left out, with the separators before them ("HH:mm:ss" → "HH:mm");
// quoted text stays.
QString withoutSeconds(const QString& format);
// The time of day in the zone, in the locale's short time style without seconds ("15:15", "3:15 PM").
QString shortTime(Date date, const QTimeZone& zone, const QLocale& locale);

}  // namespace vanto::LocalTime
