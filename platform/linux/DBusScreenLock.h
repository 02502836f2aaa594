#pragma once

#include "platform/ScreenLock.h"

#include <QObject>
#include <QString>

namespace vanto {

// The screen lock as the desktops announce it: ActiveChanged(true) of the org.freedesktop.ScreenSaver and
// org.gnome.ScreenSaver services on the session bus, and the Lock signal of this login session on the system bus.
// Signals count only when they come from the process that owns the service's name, so another program on the bus
// cannot wipe the history by claiming a lock.
class DBusScreenLock : public QObject, public ScreenLock {
    Q_OBJECT

public:
    explicit DBusScreenLock(QObject* parent = nullptr);

    void observe(std::function<void()> locked) override;

private slots:
    void activeChanged(bool active);
    void sessionLocked();

private:
    // Finds this process's logind session (asynchronously) and listens to its Lock signal.
    void watchLoginSession();

    std::function<void()> m_locked;
};

}  // namespace vanto
