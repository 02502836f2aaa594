#pragma once

#include "app/base/services/MergedRequests.h"

#include <QDBusAbstractAdaptor>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

namespace vanto {

class AppIntents;

// org.freedesktop.Application on the application's bus object, which desktops and a second start of Vanto call:
// Activate opens the application again (reopen); ActivateAction runs the desktop file's actions "open",
// "pause-15m", "pause-1h", "pause-tomorrow", "resume", and "quit". The window that reopening or "open" shows brings
// the launcher's activation token from the platform data ("activation-token", else "desktop-startup-id"), so that
// the compositor of a Wayland session gives it the keyboard. Reopening and "open" are answered at once and merged
// (MergedRequests): a burst of them shows at most one window a turn of the event loop. Main thread only.
class ApplicationAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    struct Actions {
        std::function<void(const QString& activationToken)> reopen{};
        std::function<void()> quit{};
    };

    // Carried by `object` (its parent), which the connection must export with its adaptors. `intents` must
    // outlive the adaptor.
    ApplicationAdaptor(QObject* object, AppIntents& intents, Actions actions);

    // The launcher's activation token in the platform data; empty when there is none, or none that is a short text.
    static QString activationToken(const QVariantMap& platformData);

public slots:
    void Activate(const QVariantMap& platformData);
    // Vanto opens no files: opening is opening the application again.
    void Open(const QStringList& uris, const QVariantMap& platformData);
    // An unknown action name is answered with an error.
    void ActivateAction(const QString& name, const QVariantList& parameter, const QVariantMap& platformData,
                        const QDBusMessage& message);

private:
    AppIntents& m_intents;
    Actions m_actions;
    MergedRequests m_windowRequests;
};

}  // namespace vanto
