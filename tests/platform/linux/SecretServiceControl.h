#pragma once

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QString>

namespace vanto::testing {

// The test's hand on gnome-keyring over D-Bus: locks the default collection through the Secret Service, and
// unlocks it with its password through gnome-keyring's own interface, so that no prompt is ever shown.
class SecretServiceControl {
public:
    // The password the isolation wrapper gives the test keyring.
    static constexpr const char* testPassword = "vanto-test";

    explicit SecretServiceControl(QDBusConnection connection = QDBusConnection::sessionBus())
        : m_bus(std::move(connection)) {
        qDBusRegisterMetaType<Secret>();
        qDBusRegisterMetaType<QMap<QString, QString>>();
    }

    QString defaultCollection() {
        const QDBusReply<QDBusObjectPath> reply = service("ReadAlias", {QStringLiteral("default")});
        return reply.isValid() ? reply.value().path() : QString();
    }

    bool lock() {
        const QDBusMessage reply =
            m_bus.call(request("/org/freedesktop/secrets", "org.freedesktop.Secret.Service", "Lock",
                               {QVariant::fromValue(QList<QDBusObjectPath>{QDBusObjectPath(defaultCollection())})}));
        return reply.type() == QDBusMessage::ReplyMessage;
    }

    // Returns the error, if any.
    QString unlock() {
        const QDBusMessage opened =
            m_bus.call(request("/org/freedesktop/secrets", "org.freedesktop.Secret.Service", "OpenSession",
                               {QStringLiteral("plain"), QVariant::fromValue(QDBusVariant(QString()))}));
        if (opened.type() != QDBusMessage::ReplyMessage) return opened.errorMessage();
        const auto session = qdbus_cast<QDBusObjectPath>(opened.arguments().value(1));
        const Secret master{session, {}, QByteArray(testPassword), QStringLiteral("text/plain")};
        const QDBusMessage unlocked = m_bus.call(
            request("/org/freedesktop/secrets", "org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface",
                    "UnlockWithMasterPassword",
                    {QVariant::fromValue(QDBusObjectPath(defaultCollection())), QVariant::fromValue(master)}));
        return unlocked.type() == QDBusMessage::ReplyMessage ? QString() : unlocked.errorMessage();
    }

    // The paths of the items with these attributes, locked or not.
    QStringList items(const QString& service, const QString& account) {
        QMap<QString, QString> attributes{{QStringLiteral("service"), service}, {QStringLiteral("account"), account}};
        const QDBusMessage reply = m_bus.call(request("/org/freedesktop/secrets", "org.freedesktop.Secret.Service",
                                                      "SearchItems", {QVariant::fromValue(attributes)}));
        QStringList paths;
        for (const QVariant& list : reply.arguments())
            for (const QDBusObjectPath& path : qdbus_cast<QList<QDBusObjectPath>>(list)) paths << path.path();
        return paths;
    }

    struct Secret {
        QDBusObjectPath session;
        QByteArray parameters;
        QByteArray value;
        QString contentType;

        friend QDBusArgument& operator<<(QDBusArgument& argument, const Secret& secret) {
            argument.beginStructure();
            argument << secret.session << secret.parameters << secret.value << secret.contentType;
            argument.endStructure();
            return argument;
        }
        friend const QDBusArgument& operator>>(const QDBusArgument& argument, Secret& secret) {
            argument.beginStructure();
            argument >> secret.session >> secret.parameters >> secret.value >> secret.contentType;
            argument.endStructure();
            return argument;
        }
    };

private:
    static QDBusMessage request(const char* path, const char* interface, const char* method,
                                const QVariantList& arguments) {
        QDBusMessage message =
            QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.secrets"), path, interface, method);
        message.setArguments(arguments);
        return message;
    }
    QDBusMessage service(const char* method, const QVariantList& arguments) {
        return m_bus.call(request("/org/freedesktop/secrets", "org.freedesktop.Secret.Service", method, arguments));
    }

    QDBusConnection m_bus;
};

}  // namespace vanto::testing

Q_DECLARE_METATYPE(vanto::testing::SecretServiceControl::Secret)
