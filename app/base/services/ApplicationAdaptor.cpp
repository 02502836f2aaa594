#include "app/base/services/ApplicationAdaptor.h"

#include "app/base/services/AppIntents.h"
#include "app/base/services/ServiceProvider.h"

#include <QDBusConnection>
#include <QDBusError>

namespace vanto {

ApplicationAdaptor::ApplicationAdaptor(QObject* object, AppIntents& intents, Actions actions)
    : QDBusAbstractAdaptor(object), m_intents(intents), m_actions(std::move(actions)) {}

QString ApplicationAdaptor::activationToken(const QVariantMap& platformData) {
    for (const char* key : {"activation-token", "desktop-startup-id"}) {
        const QVariant value = platformData.value(QString::fromLatin1(key));
        if (value.typeId() != QMetaType::QString) continue;
        const QString token = value.toString();
        if (!token.isEmpty() && token.size() <= ServiceProvider::shortArgumentLimit) return token;
    }
    return {};
}

void ApplicationAdaptor::Activate(const QVariantMap& platformData) {
    m_windowRequests.ask(
        [this](const QString& token) {
            if (m_actions.reopen) m_actions.reopen(token);
        },
        activationToken(platformData));
}

void ApplicationAdaptor::Open(const QStringList&, const QVariantMap& platformData) {
    Activate(platformData);
}

void ApplicationAdaptor::ActivateAction(const QString& name, const QVariantList&, const QVariantMap& platformData,
                                        const QDBusMessage& message) {
    if (name == QLatin1String("open")) {
        m_windowRequests.ask([this](const QString& token) { m_intents.open(token); }, activationToken(platformData));
    } else if (name == QLatin1String("pause-15m")) {
        m_intents.pause(PauseDuration::fifteenMinutes);
    } else if (name == QLatin1String("pause-1h")) {
        m_intents.pause(PauseDuration::oneHour);
    } else if (name == QLatin1String("pause-tomorrow")) {
        m_intents.pause(PauseDuration::untilTomorrow);
    } else if (name == QLatin1String("resume")) {
        m_intents.resume();
    } else if (name == QLatin1String("quit")) {
        if (m_actions.quit) m_actions.quit();
    } else {
        message.setDelayedReply(true);
        QDBusConnection::sessionBus().send(
            message.createErrorReply(QDBusError::InvalidArgs, name.size() > ServiceProvider::shortArgumentLimit
                                                                  ? QStringLiteral("The action name is too long")
                                                                  : QStringLiteral("Unknown action \"%1\"").arg(name)));
    }
}

}  // namespace vanto
