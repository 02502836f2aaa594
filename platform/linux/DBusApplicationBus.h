#pragma once

#include "platform/ApplicationBus.h"

#include <QDBusConnection>

#include <chrono>

namespace vanto {

// The application bus on the D-Bus session bus: the claim is a well-known name taken without queueing (so a
// second start learns at once that it is second), and calls go to the running instance's object without
// starting anything through bus activation.
class DBusApplicationBus : public ApplicationBus {
public:
    // A call may wait for the running instance to finish its work (recording a selection), but not forever.
    static constexpr std::chrono::seconds callDeadline{30};

    enum class Connection {
        // The process's session-bus connection, which the running instance serves its objects on.
        shared,
        // One of its own, closed when this goes: for a start that only calls before it builds its application. A
        // shared connection made under a first Qt application does not deliver calls to objects registered under
        // a second one.
        own,
    };

    // `name` is the well-known name, `path` the object, `interface` the application's own interface.
    DBusApplicationBus(QString name, QString path, QString interface, Connection connection = Connection::shared);
    ~DBusApplicationBus() override;
    DBusApplicationBus(const DBusApplicationBus&) = delete;
    DBusApplicationBus& operator=(const DBusApplicationBus&) = delete;

    Claim claimName() override;
    Reply call(const QString& method, const QStringList& arguments) override;
    Reply activate(const QString& activationToken) override;
    Reply activateAction(const QString& name, const QString& activationToken) override;

private:
    Reply send(const QString& interface, const QString& method, const QVariantList& arguments);
    QDBusConnection connection() const;

    QString m_name;
    QString m_path;
    QString m_interface;
    // Empty for the shared connection.
    QString m_ownConnection;
};

}  // namespace vanto
