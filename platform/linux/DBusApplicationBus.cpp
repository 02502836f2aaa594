/*
 * Claims a well-known name on the session bus and sends blocking method calls to its owner.
 * call(), activate() and activateAction() only build argument lists; send() does the exchange and
 * sorts the outcome into not running, failed or answered. All bus access goes through
 * connection(), which picks the shared or the own connection by whether m_ownConnection is empty.
 */
#include "platform/linux/DBusApplicationBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QVariantMap>

namespace vanto {

DBusApplicationBus::DBusApplicationBus(QString name, QString path, QString interface, Connection connection)
    : m_name(std::move(name)), m_path(std::move(path)), m_interface(std::move(interface)) {
    if (connection == Connection::own) {
        // Qt keeps connections under process-wide names, and connection() and the destructor find
        // this one again by its name.
        m_ownConnection = QStringLiteral("vanto-application-bus");
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, m_ownConnection);
    }
}

DBusApplicationBus::~DBusApplicationBus() {
    if (!m_ownConnection.isEmpty()) QDBusConnection::disconnectFromBus(m_ownConnection);
}

QDBusConnection DBusApplicationBus::connection() const {
    return m_ownConnection.isEmpty() ? QDBusConnection::sessionBus() : QDBusConnection(m_ownConnection);
}

ApplicationBus::Claim DBusApplicationBus::claimName() {
    QDBusConnection bus = connection();
    if (!bus.isConnected() || !bus.interface()) return Claim::unavailable;
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = bus.interface()->registerService(
        m_name, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    // An invalid reply means the bus could not be asked, which is kept apart from a name that
    // someone else holds.
    if (!reply.isValid()) return Claim::unavailable;
    return reply.value() == QDBusConnectionInterface::ServiceRegistered ? Claim::owned : Claim::taken;
}

ApplicationBus::Reply DBusApplicationBus::call(const QString& method, const QStringList& arguments) {
    QVariantList values;
    // Each string becomes an argument of its own: two strings go out as two string arguments, not
    // as one array.
    for (const QString& argument : arguments) values << argument;
    return send(m_interface, method, values);
}

namespace {

const QString applicationInterface = QStringLiteral("org.freedesktop.Application");

// The platform data of org.freedesktop.Application's methods: the token under both of its names, as desktops send it.
QVariantMap platformData(const QString& activationToken) {
    // An empty map is still sent as an argument, because the method's signature requires one.
    if (activationToken.isEmpty()) return {};
    return {{QStringLiteral("activation-token"), activationToken},
            {QStringLiteral("desktop-startup-id"), activationToken}};
}

}  // namespace

ApplicationBus::Reply DBusApplicationBus::activate(const QString& activationToken) {
    return send(applicationInterface, QStringLiteral("Activate"), {platformData(activationToken)});
}

ApplicationBus::Reply DBusApplicationBus::activateAction(const QString& name, const QString& activationToken) {
    // The empty list is wrapped as a single variant, so it stays the second of three arguments:
    // the action's parameters, of which there are none.
    return send(applicationInterface, QStringLiteral("ActivateAction"),
                {name, QVariant::fromValue(QVariantList()), platformData(activationToken)});
}

ApplicationBus::Reply DBusApplicationBus::send(const QString& interface, const QString& method,
                                               const QVariantList& arguments) {
    QDBusConnection bus = connection();
    if (!bus.isConnected()) return {Reply::Status::notRunning, {}};
    QDBusMessage request = QDBusMessage::createMethodCall(m_name, m_path, interface, method);
    request.setArguments(arguments);
    // Without this the bus could start an activatable service to deliver the call, and "not
    // running" would go unnoticed.
    request.setAutoStartService(false);
    const QDBusMessage answer =
        bus.call(request, QDBus::Block, static_cast<int>(std::chrono::milliseconds(callDeadline).count()));
    if (answer.type() == QDBusMessage::ErrorMessage) {
        const QString error = answer.errorName();
        // These two errors say that nobody owns the name. Any other, a timeout included, counts as
        // failed and carries its message.
        if (error == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
            error == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
            return {Reply::Status::notRunning, {}};
        return {Reply::Status::failed, answer.errorMessage()};
    }
    // A reply without arguments, as Activate gives, yields an empty string and still counts as
    // answered.
    return {Reply::Status::answered, answer.arguments().value(0).toString()};
}

}  // namespace vanto
