/*
 * Answers session-bus calls through the pasteboard monitor or the intents. A selection is answered
 * later, from the monitor's callback, while pausing and resuming answer with the text the intents
 * return. Opening the panel goes through m_openRequests.
 */
#include "app/base/services/ServiceProvider.h"

#include "app/base/capture/PasteboardMonitor.h"
#include "app/base/services/AppIntents.h"
#include "core/support/Localization.h"

#include <QDBusError>
#include <QDBusMessage>

namespace vanto {

ServiceProvider::ServiceProvider(PasteboardMonitor& monitor, Pasteboard& selection, QObject* parent)
    : QObject(parent), m_monitor(monitor), m_selection(selection) {}

bool ServiceProvider::registerOn(QDBusConnection connection) {
    return connection.registerObject(objectPath, this,
                                     QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportAdaptors);
}

void ServiceProvider::addSelection(std::function<void(const QString&)> done) {
    m_monitor.recordFromService(m_selection,
                                [done = std::move(done)](bool recorded) { done(recorded ? QString() : errorText()); });
}

QString ServiceProvider::errorText() {
    return QString::fromStdString(Localization::text("Vanto couldn’t add this to its history."));
}

QString ServiceProvider::AddSelection() {
    // Only a bus message can wait for its answer; C++ callers use addSelection().
    if (!calledFromDBus()) return errorText();
    // Without this, Qt would send the empty return value below as the reply, and the caller would
    // read it as success before the outcome is known.
    setDelayedReply(true);
    // Connection and message are copied because QDBusContext offers them only during the call, and
    // the callback may run after it.
    addSelection([connection = connection(), request = message()](const QString& error) {
        connection.send(request.createReply(error));
    });
    return {};
}

void ServiceProvider::OpenPanel() {
    m_openRequests.ask(
        [this](const QString&) {
            if (m_intents) m_intents->open();
        },
        {});
}

QString ServiceProvider::PauseCapture(const QString& duration) {
    const std::optional<PauseDuration> parsed = PauseDurations::fromArgument(duration);
    if (!parsed) {
        // %1 and %2 are filled by one arg() call, so a "%2" inside the duration stays as typed. A
        // text of 4096 characters is still quoted back, one of 4097 is not.
        if (calledFromDBus())
            sendErrorReply(
                QDBusError::InvalidArgs,
                duration.size() > shortArgumentLimit
                    ? QStringLiteral("The duration is too long: use %1").arg(PauseDurations::acceptedArguments())
                    : QStringLiteral("Unknown duration \"%1\": use %2")
                          .arg(duration, PauseDurations::acceptedArguments()));
        return {};
    }
    return m_intents ? m_intents->pause(*parsed) : QString();
}

QString ServiceProvider::ResumeCapture() {
    return m_intents ? m_intents->resume() : QString();
}

}  // namespace vanto
