#include "platform/linux/SecretServiceWatcher.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>

namespace vanto {

namespace {

constexpr const char* secretService = "org.freedesktop.secrets";
constexpr const char* servicePath = "/org/freedesktop/secrets";
constexpr const char* serviceInterface = "org.freedesktop.Secret.Service";

}  // namespace

SecretServiceWatcher::SecretServiceWatcher(QObject* parent) : QObject(parent) {}

SecretServiceWatcher::~SecretServiceWatcher() {
    stop();
}

void SecretServiceWatcher::start(std::function<void()> changed) {
    const bool wasWatching = m_changed != nullptr;
    m_changed = std::move(changed);
    if (wasWatching || !m_changed) return;
    m_owner = new QDBusServiceWatcher(secretService, QDBusConnection::sessionBus(),
                                      QDBusServiceWatcher::WatchForRegistration, this);
    connect(m_owner, &QDBusServiceWatcher::serviceRegistered, this, &SecretServiceWatcher::collectionChanged);
    connectSignals(true);
}

void SecretServiceWatcher::stop() {
    if (!m_changed) return;
    m_changed = nullptr;
    delete m_owner;
    m_owner = nullptr;
    connectSignals(false);
}

void SecretServiceWatcher::connectSignals(bool connecting) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    const auto link = [&](const QString& path, const char* interface, const char* name, const char* slot) {
        if (connecting)
            bus.connect(secretService, path, interface, name, this, slot);
        else
            bus.disconnect(secretService, path, interface, name, this, slot);
    };
    for (const char* name : {"CollectionCreated", "CollectionChanged"})
        link(servicePath, serviceInterface, name, SLOT(collectionChanged()));
    link(QString(), "org.freedesktop.DBus.Properties", "PropertiesChanged",
         SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
}

void SecretServiceWatcher::collectionChanged() {
    if (m_changed) m_changed();
}

void SecretServiceWatcher::propertiesChanged(const QString& interface, const QVariantMap&, const QStringList&) {
    if (interface == QLatin1String("org.freedesktop.Secret.Collection")) collectionChanged();
}

}  // namespace vanto
