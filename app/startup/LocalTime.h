#pragma once

#include "core/support/Date.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

namespace vanto::LocalTime {

QDateTime dateTime(Date date, const QTimeZone& zone);
Date date(const QDateTime& dateTime);
// The time of day in the zone, in the locale's short time style ("15:15", "3:15 PM").
QString shortTime(Date date, const QTimeZone& zone, const QLocale& locale);

}  // namespace vanto::LocalTime
