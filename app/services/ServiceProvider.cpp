#include "app/services/ServiceProvider.h"

#include "app/capture/PasteboardMonitor.h"
#include "core/support/Localization.h"

#include <QDBusMessage>

namespace vanto {

ServiceProvider::ServiceProvider(PasteboardMonitor& monitor, Pasteboard& selection, QObject* parent)
    : QObject(parent), m_monitor(monitor), m_selection(selection) {}

bool ServiceProvider::registerOn(QDBusConnection connection) {
    return connection.registerObject(objectPath, this, QDBusConnection::ExportScriptableSlots);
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
    setDelayedReply(true);
    addSelection([connection = connection(), request = message()](const QString& error) {
        connection.send(request.createReply(error));
    });
    return {};
}

}  // namespace vanto
