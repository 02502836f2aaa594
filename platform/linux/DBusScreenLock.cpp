/*
 * Calls one observer when the session locks, heard from screen savers on the session bus and from
 * the login service on the system bus. Both routes end in sessionLocked(), so one lock can be
 * reported more than once.
 */
#include "platform/linux/DBusScreenLock.h"

#include "core/support/Log.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <unistd.h>

namespace vanto {

namespace {

constexpr const char* loginService = "org.freedesktop.login1";

}  // namespace

DBusScreenLock::DBusScreenLock(QObject* parent) : QObject(parent) {
    QDBusConnection session = QDBusConnection::sessionBus();
    // Each name serves as both service and interface; the empty path accepts the signal from any
    // object.
    for (const char* service : {"org.freedesktop.ScreenSaver", "org.gnome.ScreenSaver"})
        session.connect(service, QString(), service, "ActiveChanged", this, SLOT(activeChanged(bool)));
    watchLoginSession();
}

void DBusScreenLock::observe(std::function<void()> locked) {
    m_locked = std::move(locked);
}

void DBusScreenLock::activeChanged(bool active) {
    // The signal also comes with false when the screen saver ends, which is not a lock.
    if (active) sessionLocked();
}

void DBusScreenLock::sessionLocked() {
    if (m_locked) m_locked();
}

void DBusScreenLock::watchLoginSession() {
    QDBusConnection system = QDBusConnection::systemBus();
    if (!system.isConnected()) return;
    const QByteArray sessionID = qgetenv("XDG_SESSION_ID");
    QDBusMessage request =
        QDBusMessage::createMethodCall(loginService, "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                                       sessionID.isEmpty() ? "GetSessionByPID" : "GetSession");
    // GetSession takes the session id as a string; without one, GetSessionByPID takes this
    // process's id as an unsigned integer.
    if (sessionID.isEmpty())
        request << static_cast<uint>(::getpid());
    else
        request << QString::fromUtf8(sessionID);
    auto* watcher = new QDBusPendingCallWatcher(system.asyncCall(request), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *watcher;
        if (reply.isError()) {
            Log::info(Log::Category::app) << "No login session to watch for screen locks";
            return;
        }
        // Subscribed only now, because the session's object path is known from the reply alone.
        QDBusConnection::systemBus().connect(loginService, reply.value().path(), "org.freedesktop.login1.Session",
                                             "Lock", this, SLOT(sessionLocked()));
    });
}

}  // namespace vanto
