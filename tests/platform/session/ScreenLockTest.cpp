// Screen locks as the desktops announce them on the session bus; only the owner of the screen saver's name counts.
#include "platform/linux/DBusScreenLock.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QTest>

using namespace vanto;

namespace {

void ensureApplication() {
    static int argc = 1;
    static char name[] = "test_platform_screen_lock";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
}

void emitActiveChanged(QDBusConnection& connection, const QString& path, const QString& interface, bool active) {
    QDBusMessage signal = QDBusMessage::createSignal(path, interface, QStringLiteral("ActiveChanged"));
    signal << active;
    ASSERT_TRUE(connection.send(signal));
}

TEST(DBusScreenLock, CountsActiveChangedFromEitherScreenSaver) {
    ensureApplication();
    DBusScreenLock screenLock;
    int locks = 0;
    screenLock.observe([&] { ++locks; });

    QDBusConnection freedesktop = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "freedesktop");
    QDBusConnection gnome = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "gnome");
    // Before it owns the name, a program is not the screen saver.
    emitActiveChanged(freedesktop, "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver", true);
    ASSERT_TRUE(freedesktop.interface()->registerService("org.freedesktop.ScreenSaver").isValid());
    ASSERT_TRUE(gnome.interface()->registerService("org.gnome.ScreenSaver").isValid());
    // A round trip on the watcher's own connection: the owner changes reach it before this answer does.
    for (const char* name : {"org.freedesktop.ScreenSaver", "org.gnome.ScreenSaver"})
        ASSERT_TRUE(QDBusConnection::sessionBus().interface()->serviceOwner(name).isValid());

    emitActiveChanged(freedesktop, "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver", false);
    emitActiveChanged(freedesktop, "/ScreenSaver", "org.freedesktop.ScreenSaver", true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return locks == 1; }, 10000));
    emitActiveChanged(gnome, "/org/gnome/ScreenSaver", "org.gnome.ScreenSaver", true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return locks == 2; }, 10000));
    // Another program cannot speak for the owner.
    QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "other");
    emitActiveChanged(other, "/org/gnome/ScreenSaver", "org.gnome.ScreenSaver", true);
    for (int lock = 3; lock <= 4; ++lock) {
        emitActiveChanged(gnome, "/org/gnome/ScreenSaver", "org.gnome.ScreenSaver", true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return locks >= lock; }, 10000));
    }
    EXPECT_EQ(locks, 4);
}

}  // namespace
