// The Linux announcer on the real accessibility bus: an application (the helper) posts while the launcher's
// ScreenReaderEnabled flag is set and cleared, and an AT-SPI listener here sees what a screen reader would.
#include <atspi/atspi.h>
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QProcess>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace {

QCoreApplication& application() {
    static int argc = 1;
    static char name[] = "test_platform_announcer_x11";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// A notification that appeared, as a screen reader sees it.
struct Shown {
    std::string name;
    std::string parentName;
    bool parentShowing = false;
};

std::string takeString(gchar* text) {
    std::string out = text ? text : "";
    g_free(text);
    return out;
}

void recordShown(AtspiEvent* event, void* data) {
    // The listener owns the event.
    const std::unique_ptr<AtspiEvent, void (*)(AtspiEvent*)> owned(
        event, [](AtspiEvent* received) { g_boxed_free(ATSPI_TYPE_EVENT, received); });
    if (event->detail1 != 1 || atspi_accessible_get_role(event->source, nullptr) != ATSPI_ROLE_NOTIFICATION) return;
    Shown shown;
    shown.name = takeString(atspi_accessible_get_name(event->source, nullptr));
    if (AtspiAccessible* parent = atspi_accessible_get_parent(event->source, nullptr)) {
        shown.parentName = takeString(atspi_accessible_get_name(parent, nullptr));
        AtspiStateSet* states = atspi_accessible_get_state_set(parent);
        shown.parentShowing = atspi_state_set_contains(states, ATSPI_STATE_SHOWING);
        g_object_unref(states);
        g_object_unref(parent);
    }
    static_cast<std::vector<Shown>*>(data)->push_back(shown);
}

bool setScreenReaderEnabled(bool enabled) {
    QDBusMessage set =
        QDBusMessage::createMethodCall("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set");
    set << QString("org.a11y.Status") << QString("ScreenReaderEnabled") << QVariant::fromValue(QDBusVariant(enabled));
    return QDBusConnection::sessionBus().call(set, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage;
}

// The helper application, driven one command at a time.
class Helper {
public:
    Helper() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(ANNOUNCER_HELPER, {});
    }
    ~Helper() {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000)) m_process.kill();
    }

    std::string reply() {
        if (!QTest::qWaitFor([&] { return m_process.canReadLine(); }, 15000)) return "no reply";
        return m_process.readLine().trimmed().toStdString();
    }
    std::string send(const std::string& command) {
        m_process.write((command + "\n").c_str());
        return reply();
    }

private:
    QProcess m_process;
};

}  // namespace

TEST(AnnouncerX11, ScreenReadersSeeANotificationWhileOneRuns) {
    application();
    ASSERT_TRUE(setScreenReaderEnabled(true));
    ASSERT_EQ(atspi_init(), 0);
    std::vector<Shown> shown;
    AtspiEventListener* listener = atspi_event_listener_new(recordShown, &shown, nullptr);
    ASSERT_TRUE(atspi_event_listener_register(listener, "object:state-changed:showing", nullptr));

    Helper helper;
    ASSERT_EQ(helper.reply(), "ready");
    ASSERT_EQ(helper.send("listening 1"), "listening 1");

    // No window of the application is active: the notice goes under a hidden window of its own.
    ASSERT_EQ(helper.send("post Copied to the clipboard"), "posted");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.empty(); }, 10000));
    EXPECT_EQ(shown[0].name, "Copied to the clipboard");
    EXPECT_FALSE(shown[0].parentShowing);

    ASSERT_EQ(helper.send("window Clipboard history"), "shown");
    ASSERT_EQ(helper.send("post Pasted 1 of 3"), "posted");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.size() == 2; }, 10000));
    EXPECT_EQ(shown[1].name, "Pasted 1 of 3");
    EXPECT_EQ(shown[1].parentName, "Clipboard history");
    EXPECT_TRUE(shown[1].parentShowing);

    // Cleared, the flag silences the application without a restart; set again, it speaks again. Events of one
    // application arrive in order, so the second post's notice coming alone shows the first made none.
    ASSERT_TRUE(setScreenReaderEnabled(false));
    ASSERT_EQ(helper.send("listening 0"), "listening 0");
    ASSERT_EQ(helper.send("post Unheard"), "posted");
    ASSERT_TRUE(setScreenReaderEnabled(true));
    ASSERT_EQ(helper.send("listening 1"), "listening 1");
    ASSERT_EQ(helper.send("post Heard again"), "posted");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.size() >= 3; }, 10000));
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2].name, "Heard again");

    atspi_event_listener_deregister(listener, "object:state-changed:showing", nullptr);
    g_object_unref(listener);
}
