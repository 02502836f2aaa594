#include "app/base/services/AppIntents.h"

#include "app/base/services/IntentTarget.h"
#include "app/base/words/LocalTime.h"
#include "app/base/words/Texts.h"

namespace vanto {

void AppIntents::open(const QString& activationToken) {
    if (m_target) m_target->openFromIntent(activationToken);
}

QString AppIntents::pause(PauseDuration duration, const QTimeZone& zone, const QLocale& locale) {
    const Date end = PauseChoices::end(PauseDurations::choice(duration), m_clock.now(), zone);
    if (m_target) m_target->pauseCapture(end);
    return localizedFormat("Vanto is paused until %@.", {LocalTime::shortTime(end, zone, locale).toStdString()});
}

QString AppIntents::resume() {
    if (m_target && m_target->resumeCapture()) return localized("Vanto is capturing again.");
    return localized("Vanto wasn’t paused.");
}

}  // namespace vanto
