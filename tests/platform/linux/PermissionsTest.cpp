#include "X11Session.h"

#include "core/support/Log.h"
#include "platform/linux/LinuxAccessibilityPermission.h"
#include "platform/linux/LinuxClipboardAccess.h"

#include <gtest/gtest.h>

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
