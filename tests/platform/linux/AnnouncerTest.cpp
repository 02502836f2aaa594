// The Linux announcer against a stand-in for the accessibility bus launcher on the test's own session bus.
#include "LauncherStatus.h"
#include "platform/linux/LinuxAnnouncer.h"
#include "tests/support/ManualTime.h"

#include "tests/platform/linux/PlatformApplication.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <QWidget>

#include <algorithm>

using namespace vanto;

namespace {

// The notices under an object: its children that present themselves as notifications.
std::vector<QAccessibleInterface*> notices(QObject* owner) {
    std::vector<QAccessibleInterface*> found;
    for (QObject* child : owner->children())
        if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(child);
            accessible && accessible->role() == QAccessible::Notification)
            found.push_back(accessible);
    return found;
}

// Top-level widgets the test did not make.
std::vector<QWidget*> otherWindows(std::initializer_list<QWidget*> known) {
    std::vector<QWidget*> others;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (std::find(known.begin(), known.end(), widget) == known.end()) others.push_back(widget);
    return others;
}

class LinuxAnnouncerTest : public ::testing::Test {
protected:
    void SetUp() override { vanto::testing::platformApplication(); }

    bool waitForListening(LinuxAnnouncer& announcer, bool listening) {
        return QTest::qWaitFor([&] { return announcer.isListening() == listening; }, 5000);
    }

    vanto::testing::ManualTime time;
};

}  // namespace

TEST_F(LinuxAnnouncerTest, PostsOnlyWhileTheScreenReaderRuns) {
    LauncherStatus status(true);
    LinuxAnnouncer announcer(time);
    ASSERT_TRUE(waitForListening(announcer, true));
    QWidget window;

    status.setScreenReaderEnabled(false);
    ASSERT_TRUE(waitForListening(announcer, false));
    announcer.post("Unheard", Announcer::highPriority, &window);
    EXPECT_TRUE(notices(&window).empty());
    EXPECT_TRUE(otherWindows({&window}).empty());

    status.setScreenReaderEnabled(true);
    ASSERT_TRUE(waitForListening(announcer, true));
    announcer.post("Copied", Announcer::mediumPriority, &window);
    announcer.post("Copied", Announcer::highPriority, &window);
    const auto posted = notices(&window);
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0]->text(QAccessible::Name), "Copied");
    EXPECT_EQ(posted[0]->parent()->object(), &window);
}

TEST_F(LinuxAnnouncerTest, SpeaksForTheGivenWindowElseTheActiveOneElseItsOwn) {
    LauncherStatus status(true);
    LinuxAnnouncer announcer(time);
    ASSERT_TRUE(waitForListening(announcer, true));
    QWidget given, active;

    announcer.post("Nobody active", Announcer::mediumPriority, nullptr);
    const std::vector<QWidget*> own = otherWindows({&given, &active});
    ASSERT_EQ(own.size(), 1u);
    EXPECT_FALSE(own[0]->isVisible());
    ASSERT_EQ(notices(own[0]).size(), 1u);

    active.show();
    QApplication::setActiveWindow(&active);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&active));
    announcer.post("For the active window", Announcer::mediumPriority, nullptr);
    announcer.post("For the given one", Announcer::mediumPriority, &given);
    ASSERT_EQ(notices(&active).size(), 1u);
    EXPECT_EQ(notices(&active)[0]->text(QAccessible::Name), "For the active window");
    ASSERT_EQ(notices(&given).size(), 1u);
    EXPECT_EQ(notices(&given)[0]->text(QAccessible::Name), "For the given one");
}

TEST_F(LinuxAnnouncerTest, HidesEachNoticeAfterItsLifetime) {
    LauncherStatus status(true);
    LinuxAnnouncer announcer(time);
    ASSERT_TRUE(waitForListening(announcer, true));
    QWidget window;

    announcer.post("First", Announcer::mediumPriority, &window);
    time.advance(LinuxAnnouncer::noticeLifetime / 2);
    announcer.post("Second", Announcer::mediumPriority, &window);
    time.advance(LinuxAnnouncer::noticeLifetime / 2);
    ASSERT_EQ(notices(&window).size(), 1u);
    EXPECT_EQ(notices(&window)[0]->text(QAccessible::Name), "Second");
    time.advance(LinuxAnnouncer::noticeLifetime / 2);
    EXPECT_TRUE(notices(&window).empty());
}
