#include "platform/linux/LinuxDesktopPreferences.h"

#include "tests/platform/linux/PlatformApplication.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QPalette>
#include <QSignalSpy>

#include <map>
#include <utility>

using namespace vanto;

namespace {

const QString appearance = "org.freedesktop.appearance";
const QString interface = "org.gnome.desktop.interface";

// The settings portal as a desktop runs it, on a bus connection of its own.
class FakePortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    explicit FakePortal(bool knowsReadOne = true)
        : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, "portal")), m_knowsReadOne(knowsReadOne) {
        m_bus.registerObject("/org/freedesktop/portal/desktop", this, QDBusConnection::ExportAllSlots);
        m_bus.registerService("org.freedesktop.portal.Desktop");
    }
    ~FakePortal() override {
        m_bus.unregisterService("org.freedesktop.portal.Desktop");
        QDBusConnection::disconnectFromBus("portal");
    }

    void set(const QString& group, const QString& key, const QVariant& value) { m_values[{group, key}] = value; }
    void change(const QString& group, const QString& key, const QVariant& value) {
        set(group, key, value);
        QDBusMessage signal = QDBusMessage::createSignal("/org/freedesktop/portal/desktop",
                                                         "org.freedesktop.portal.Settings", "SettingChanged");
        signal << group << key << QVariant::fromValue(QDBusVariant(value));
        m_bus.send(signal);
    }

public slots:
    QDBusVariant ReadOne(const QString& group, const QString& key) {
        if (!m_knowsReadOne) {
            sendErrorReply(QDBusError::UnknownMethod, "No such method");
            return {};
        }
        return QDBusVariant(value(group, key));
    }
    // The older method wraps the value in one more variant.
    QDBusVariant Read(const QString& group, const QString& key) {
        return QDBusVariant(QVariant::fromValue(QDBusVariant(value(group, key))));
    }

private:
    QVariant value(const QString& group, const QString& key) {
        const auto found = m_values.find({group, key});
        if (found != m_values.end()) return found->second;
        sendErrorReply("org.freedesktop.portal.Error.NotFound", "Requested setting not found");
        return {};
    }

    QDBusConnection m_bus;
    bool m_knowsReadOne;
    std::map<std::pair<QString, QString>, QVariant> m_values;
};

class DesktopPreferencesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { vanto::testing::platformApplication(); }
    void TearDown() override { QApplication::setPalette(QPalette()); }

    static QPalette palette(const QColor& window) {
        QPalette palette;
        palette.setColor(QPalette::Window, window);
        return palette;
    }
};

TEST_F(DesktopPreferencesTest, ReadsThePortalAtStart) {
    FakePortal portal;
    portal.set(appearance, "color-scheme", 1u);
    portal.set(appearance, "contrast", 1u);
    portal.set(interface, "enable-animations", false);
    LinuxDesktopPreferences preferences;
    QSignalSpy dark(&preferences, &DesktopPreferences::isDarkChanged);
    QSignalSpy contrast(&preferences, &DesktopPreferences::increasedContrastChanged);
    QSignalSpy motion(&preferences, &DesktopPreferences::reducedMotionChanged);
    // Nothing waits for the portal: the answers arrive later.
    EXPECT_FALSE(preferences.isDark());
    ASSERT_TRUE(motion.wait(5000));
    EXPECT_TRUE(preferences.isDark());
    EXPECT_TRUE(preferences.increasedContrast());
    EXPECT_TRUE(preferences.reducedMotion());
    EXPECT_EQ(dark.count(), 1);
    EXPECT_EQ(contrast.count(), 1);
    // No display, so no compositor: panels go opaque.
    EXPECT_TRUE(preferences.reducedTransparency());
}

TEST_F(DesktopPreferencesTest, FollowsChangesAndSignalsOnlyRealOnes) {
    FakePortal portal;
    portal.set(appearance, "color-scheme", 1u);
    LinuxDesktopPreferences preferences;
    QSignalSpy dark(&preferences, &DesktopPreferences::isDarkChanged);
    ASSERT_TRUE(dark.wait(5000));
    ASSERT_TRUE(preferences.isDark());

    portal.change(appearance, "color-scheme", 2u);
    ASSERT_TRUE(dark.wait(5000));
    EXPECT_FALSE(preferences.isDark());
    QSignalSpy motion(&preferences, &DesktopPreferences::reducedMotionChanged);
    portal.change(appearance, "color-scheme", 2u);
    portal.change("org.example.other", "color-scheme", 1u);
    portal.change(interface, "enable-animations", false);
    ASSERT_TRUE(motion.wait(5000));
    EXPECT_EQ(dark.count(), 2);
    EXPECT_FALSE(preferences.isDark());
}

TEST_F(DesktopPreferencesTest, OlderPortalsAreReadToo) {
    FakePortal portal(false);
    portal.set(appearance, "contrast", 1u);
    LinuxDesktopPreferences preferences;
    QSignalSpy contrast(&preferences, &DesktopPreferences::increasedContrastChanged);
    ASSERT_TRUE(contrast.wait(5000));
    EXPECT_TRUE(preferences.increasedContrast());
}

TEST_F(DesktopPreferencesTest, WithoutAPreferenceThePaletteDecides) {
    QApplication::setPalette(palette(QColor(0x30, 0x30, 0x30)));
    {
        // No portal on the bus at all.
        LinuxDesktopPreferences preferences;
        EXPECT_TRUE(preferences.isDark());
        EXPECT_FALSE(preferences.increasedContrast());
        EXPECT_FALSE(preferences.reducedMotion());
        QSignalSpy dark(&preferences, &DesktopPreferences::isDarkChanged);
        QApplication::setPalette(palette(QColor(0xF0, 0xF0, 0xF0)));
        EXPECT_EQ(dark.count(), 1);
        EXPECT_FALSE(preferences.isDark());
    }
    // "No preference" from the portal leaves it to the palette as well.
    FakePortal portal;
    portal.set(appearance, "color-scheme", 0u);
    QApplication::setPalette(palette(QColor(0x30, 0x30, 0x30)));
    LinuxDesktopPreferences preferences;
    QSignalSpy dark(&preferences, &DesktopPreferences::isDarkChanged);
    portal.change(appearance, "color-scheme", 2u);
    ASSERT_TRUE(dark.wait(5000));
    EXPECT_FALSE(preferences.isDark());
}

}  // namespace

#include "DesktopPreferencesTest.moc"
