#include "app/base/words/LocalTime.h"

#include <cmath>

namespace vanto::LocalTime {

QDateTime dateTime(Date date, const QTimeZone& zone) {
    return QDateTime::fromMSecsSinceEpoch(std::llround(date.unixSeconds() * 1000.0), zone);
}

Date date(const QDateTime& dateTime) {
    return Date::fromUnix(static_cast<double>(dateTime.toMSecsSinceEpoch()) / 1000.0);
}

QString withoutSeconds(const QString& format) {
    QString out;
    // The separators written since the last field: dropped with a seconds field that follows them.
    QString pending;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == u'\'') quoted = !quoted;
        if (quoted || c == u'\'' || !c.isLetter()) {
            pending += c;
            continue;
        }
        qsizetype end = i;
        while (end < format.size() && format.at(end) == c) ++end;
        if (c == u's' || c == u'z') {
            pending.clear();
        } else {
            out += pending;
            pending.clear();
            out += format.mid(i, end - i);
        }
        i = end - 1;
    }
    return out + pending;
}

QString shortTime(Date date, const QTimeZone& zone, const QLocale& locale) {
    // Some locales' short style (the C locale's among them) still carries seconds.
    return locale.toString(dateTime(date, zone).time(), withoutSeconds(locale.timeFormat(QLocale::ShortFormat)));
}

}  // namespace vanto::LocalTime
