#include "X11Session.h"

#include "core/support/Log.h"
#include "platform/linux/LinuxAccessibilityPermission.h"
#include "platform/linux/LinuxClipboardAccess.h"
#include "platform/linux/X11Screens.h"

#include <gtest/gtest.h>
#include <QTest>
#include <QWindow>

#include <string>
#include <vector>

using namespace vanto;

TEST(LinuxPermissions, AnX11DisplayWithXTestGrantsBothAndWaylandTurnsPastingOff) {
    x11Application();
    LinuxAccessibilityPermission accessibility;
    LinuxClipboardAccess clipboard;
    EXPECT_TRUE(accessibility.isGranted());
    EXPECT_EQ(clipboard.state(), ClipboardAccess::State::allowed);

    qputenv("XDG_SESSION_TYPE", "wayland");
    EXPECT_FALSE(accessibility.isGranted());
    qunsetenv("XDG_SESSION_TYPE");
    EXPECT_TRUE(accessibility.isGranted());
}

TEST(LinuxPermissions, RequestsPromptOncePerRunThenOpenSettingsAndOnlyLog) {
    std::vector<std::string> lines;
    Log::setSink([&](Log::Category, Log::Level, const std::string& message) { lines.push_back(message); });
    LinuxAccessibilityPermission accessibility;
    accessibility.request();
    accessibility.request();
    accessibility.resetAndRequest();
    Log::setSink(nullptr);

    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].find("prompt"), std::string::npos);
    EXPECT_NE(lines[1].find("settings"), std::string::npos);
    EXPECT_NE(lines[2].find("reset"), std::string::npos);
    EXPECT_NE(lines[3].find("settings"), std::string::npos);
}

// In a Wayland session XWayland tells where the pointer last left its windows, which stays put while it moves over the
// desktop's own: the pointer counts only while it lies on the active window, when that is one of XWayland's.
TEST(X11Screens, InAWaylandSessionThePointerCountsOnlyOverTheActiveWindow) {
    x11Application();
    X11Screens screens;
    QWindow window;
    window.setGeometry(100, 100, 400, 300);
    window.show();
    window.requestActivate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return screens.activeWindowFrame().has_value(); }, 5000));
    const QRect frame = screens.activeWindowOuterFrame().value();
    ASSERT_TRUE(xdotool({"mousemove", QString::number(frame.center().x()), QString::number(frame.center().y())}));
    qputenv("XDG_SESSION_TYPE", "wayland");
    EXPECT_TRUE(QTest::qWaitFor([&] { return screens.pointer() == frame.center(); }, 5000));
    ASSERT_TRUE(xdotool({"mousemove", QString::number(frame.right() + 300), QString::number(frame.bottom() + 300)}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !screens.pointer(); }, 5000));
    qunsetenv("XDG_SESSION_TYPE");
    EXPECT_EQ(screens.pointer(), QPoint(frame.right() + 300, frame.bottom() + 300));
}
