#pragma once

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QString>

#include <atomic>

namespace vanto::testing {

// Stands in for the desktop's prompter, which gnome-keyring asks to show its unlock prompt: it takes each prompt and
// never shows or ends it, as a prompt the user leaves open. Serves on a connection of its own (answered on the bus's
// thread), from the moment it is made.
class HeldPrompter : public QDBusVirtualObject {
public:
    HeldPrompter() : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("prompter"))) {
        m_isServing = m_bus.registerVirtualObject(QStringLiteral("/org/gnome/keyring/Prompter"), this) &&
                      m_bus.interface()->registerService(QStringLiteral("org.gnome.keyring.SystemPrompter")).value() ==
                          QDBusConnectionInterface::ServiceRegistered;
    }
    ~HeldPrompter() override {
        m_bus.unregisterObject(QStringLiteral("/org/gnome/keyring/Prompter"));
        QDBusConnection::disconnectFromBus(QStringLiteral("prompter"));
    }

    bool isServing() const { return m_isServing; }
    // Prompts begun so far.
    int prompts() const { return m_prompts; }

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.member() == QLatin1String("BeginPrompting")) ++m_prompts;
        // Answered, and then nothing: the prompt stays up until the keyring gives up on it.
        connection.send(message.createReply());
        return true;
    }

private:
    QDBusConnection m_bus;
    bool m_isServing = false;
    std::atomic<int> m_prompts{0};
};

}  // namespace vanto::testing
