#pragma once

#include "core/support/Date.h"

#include <QLocale>
#include <QString>
#include <QTimeZone>

namespace vanto::ExpiryText {

// "Removed at <time>, or when your computer locks.": when a protected item's value goes, in the locale's short
// time without seconds.
QString removal(Date expiresAt, const QTimeZone& zone = QTimeZone::systemTimeZone(), const QLocale& locale = QLocale());

}  // namespace vanto::ExpiryText
