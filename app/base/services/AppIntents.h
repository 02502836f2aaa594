#pragma once

#include "app/base/services/PauseDuration.h"
#include "core/support/Clock.h"

#include <QLocale>
#include <QString>
#include <QTimeZone>

namespace vanto {

class IntentTarget;

// The application's three intents, as the bus service, the desktop file's actions and the command line run them:
// open the history panel, pause capture for a while, resume capture. Each answers with the short text a person
// sees or hears. Until a target is set they change nothing. Main thread only.
class AppIntents {
public:
    // `clock` must outlive the intents.
    explicit AppIntents(const Clock& clock) : m_clock(clock) {}

    // The running application; it must outlive the intents or be unset first.
    void setTarget(IntentTarget* target) { m_target = target; }

    // The panel brings the launcher's activation token, if there is one.
    void open(const QString& activationToken = {});
    // "Vanto is paused until 15:15.", the end in the short time style of the locale.
    QString pause(PauseDuration duration, const QTimeZone& zone = QTimeZone::systemTimeZone(),
                  const QLocale& locale = QLocale::system());
    // "Vanto is capturing again.", or "Vanto wasn’t paused." when it was not (or there is no target).
    QString resume();

private:
    const Clock& m_clock;
    IntentTarget* m_target = nullptr;
};

}  // namespace vanto
