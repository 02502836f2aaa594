// A stand-in for the accessibility bus launcher's status object on the test's session bus.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>

// The ScreenReaderEnabled property and its change signal, on a connection of its own.
class LauncherStatus : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.a11y.Status")
    Q_PROPERTY(bool ScreenReaderEnabled READ screenReaderEnabled)

public:
    explicit LauncherStatus(bool enabled)
        : m_enabled(enabled), m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, "launcher")) {
        m_bus.registerObject("/org/a11y/bus", this, QDBusConnection::ExportAllProperties);
        m_bus.registerService("org.a11y.Bus");
    }
    ~LauncherStatus() override {
        m_bus.unregisterService("org.a11y.Bus");
        m_bus.unregisterObject("/org/a11y/bus");
        QDBusConnection::disconnectFromBus("launcher");
    }

    bool screenReaderEnabled() const { return m_enabled; }
    void setScreenReaderEnabled(bool enabled) {
        m_enabled = enabled;
        QDBusMessage changed =
            QDBusMessage::createSignal("/org/a11y/bus", "org.freedesktop.DBus.Properties", "PropertiesChanged");
        changed << QString("org.a11y.Status") << QVariantMap{{"ScreenReaderEnabled", enabled}} << QStringList();
        m_bus.send(changed);
    }

private:
    bool m_enabled;
    QDBusConnection m_bus;
};
