// Software updates over a fake framework: what each outcome shows and speaks, which outcomes count only after a
// check the user started, and how the framework's own windows come forward.
#include "app/base/words/Announcement.h"
#include "app/gui/updates/UpdateAlerts.h"
#include "app/gui/updates/Updates.h"
#include "platform/fake/FakeAnnouncer.h"
#include "platform/fake/FakeUpdateFramework.h"
#include "tests/app/gui/settings/SettingsTesting.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QWidget>

#include <functional>
#include <memory>

namespace vanto {

// A window of the framework's own, told by its class name.
class UpdaterWindow : public QWidget {
    Q_OBJECT
};

}  // namespace vanto

using namespace vanto;

namespace {

using Kind = Updates::CheckState::Kind;
using Error = UpdateFramework::Error;

// Exercises the updates object between two fakes: a framework that counts the calls it gets and an
// announcer that records what is spoken. A test asks for a check or an install, then sends the
// framework's answer through its updater delegate and reads the resulting state and announcements.
// The outcome's effect depends on whether a user's check is running, so many tests differ just in
// whether a probe comes before the event. The announcer is installed globally, so the fixture
// installs its own and removes it again. The last tests look at window flags instead, which change
// when the event loop runs.
class UpdatesTest : public ::testing::Test {
protected:
    UpdatesTest() { Announcement::install(&announcer); }
    // This body runs before the members are destroyed, so the global pointer is cleared while the
    // announcer still exists.
    ~UpdatesTest() override { Announcement::install(nullptr); }

    // Constructing the updates object registers it with the framework as its updater, so this is
    // valid for the fixture's whole life.
    UpdateFramework::UpdaterDelegate& events() { return *framework.updater; }
    // A check the user started, as "Check Now" does.
    void probe() {
        updates.checkNow();
        ASSERT_EQ(updates.checkState().kind, Kind::checking);
    }

    FakeAnnouncer announcer;
    FakeUpdateFramework framework;
    Updates updates{&framework};
};

TEST(UpdatesWithoutFramework, NothingIsAvailableAndEveryOperationDoesNothing) {
    Updates updates(nullptr);
    EXPECT_FALSE(updates.isAvailable());
    updates.setChecksAutomatically(true);
    // With no framework there is nowhere to keep the setting, so it reads false even after being
    // set to true.
    EXPECT_FALSE(updates.checksAutomatically());
    updates.checkNow();
    updates.install();
    EXPECT_EQ(updates.checkState(), Updates::CheckState{});
}

TEST_F(UpdatesTest, TheFrameworkStartsAtOnceAndKeepsTheAutomaticSetting) {
    EXPECT_TRUE(updates.isAvailable());
    EXPECT_EQ(framework.startCount, 1);
    updates.setChecksAutomatically(true);
    EXPECT_TRUE(framework.automatic);
    EXPECT_TRUE(updates.checksAutomatically());
}

TEST_F(UpdatesTest, CheckNowTwiceStartsOneProbe) {
    int changes = 0;
    QObject::connect(&updates, &Updates::checkStateChanged, [&] { ++changes; });
    updates.checkNow();
    // The second call finds the state already at checking and returns without a probe or a change
    // signal.
    updates.checkNow();
    EXPECT_EQ(framework.probes, 1);
    EXPECT_EQ(updates.checkState().kind, Kind::checking);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(announcer.posts.empty());
}

TEST_F(UpdatesTest, CheckNowBringsARunningCycleForwardInsteadOfProbing) {
    framework.cycleInProgress = true;
    updates.checkNow();
    EXPECT_EQ(framework.userChecks, 1);
    EXPECT_EQ(framework.probes, 0);
    // The framework's own window takes over the running cycle, so the row must not claim a check
    // that no probe outcome would end.
    EXPECT_EQ(updates.checkState().kind, Kind::idle);
}

TEST_F(UpdatesTest, EachProbeOutcomeIsShownAndSpokenOnce) {
    struct Case {
        const char* name;
        std::function<void(UpdateFramework::UpdaterDelegate&)> outcome;
        Updates::CheckState state;
        QString spoken;
    };
    const Case cases[] = {
        {"no update", [](auto& events) { events.didNotFindUpdate(); }, {Kind::upToDate, {}}, "Vanto is up to date"},
        {"aborted as nothing found",
         [](auto& events) {
             // Code 1001 reports an abort that means no update was found, so it must end like
             // didNotFindUpdate; other codes, such as 2 below, count as failures.
             events.didAbort(Error{1001, "No update"});
         },
         {Kind::upToDate, {}},
         "Vanto is up to date"},
        {"aborted",
         [](auto& events) {
             events.didAbort(Error{2, "The feed is unreachable"});
         },
         {Kind::failed, {}},
         "Couldn’t check for updates"},
        {"found",
         [](auto& events) {
             events.didFindValidUpdate({"2.1", "2104"});
         },
         Updates::CheckState::available("2.1 (2104)"), "Version 2.1 (2104) is available"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeAnnouncer spoken;
        Announcement::install(&spoken);
        // These locals hide the fixture's members, so that each case starts idle and with no
        // version announced yet.
        FakeUpdateFramework framework;
        Updates updates(&framework);
        updates.checkNow();
        c.outcome(*framework.updater);
        EXPECT_EQ(updates.checkState(), c.state);
        // A fatal check, because the next line reads the first post.
        ASSERT_EQ(spoken.posts.size(), 1u);
        EXPECT_EQ(spoken.posts[0], (FakeAnnouncer::Post{c.spoken, Announcer::mediumPriority, nullptr}));
    }
    // The cases replaced the fixture's announcer, so it is put back.
    Announcement::install(&announcer);
}

TEST_F(UpdatesTest, TheSameVersionIsAnnouncedOnce) {
    // Version and build are equal here, so the build is left out: "Version 2.1", not "Version 2.1
    // (2.1)".
    events().didFindValidUpdate({"2.1", "2.1"});
    events().didFindValidUpdate({"2.1", "2.1"});
    probe();
    events().didFindValidUpdate({"2.1", "2.1"});
    // Three events give two announcements: the first is new, the second repeats it in the
    // background, and the third answers a user's check, which speaks even for a known version.
    EXPECT_EQ(announcer.texts(), (std::vector<QString>{"Version 2.1 is available", "Version 2.1 is available"}));
    announcer.posts.clear();
    // From the background too: a found update is always shown; a newer one is spoken.
    events().didFindValidUpdate({"2.1", "2.1"});
    events().didFindValidUpdate({"2.2", "2.2"});
    EXPECT_EQ(announcer.texts(), std::vector<QString>{"Version 2.2 is available"});
    EXPECT_EQ(updates.checkState(), Updates::CheckState::available("2.2"));
}

TEST_F(UpdatesTest, BackgroundChecksLeaveAShownOutcomeAlone) {
    for (const Kind shown : {Kind::failed, Kind::upToDate}) {
        probe();
        if (shown == Kind::failed)
            events().didAbort({7, "Offline"});
        else
            events().didNotFindUpdate();
        // Drops the announcement of the user's own check, so that anything recorded from here on
        // comes from the background events.
        announcer.posts.clear();
        // The framework's own checks: nothing found, aborted, or aborted as nothing found.
        events().didNotFindUpdate();
        events().didAbort({7, "Offline"});
        events().didAbort({1001, "No update"});
        EXPECT_EQ(updates.checkState().kind, shown);
        EXPECT_TRUE(announcer.posts.empty());
    }
}

TEST_F(UpdatesTest, ResetStatusClearsOnlyFinishedOutcomes) {
    probe();
    updates.resetStatus();
    // A running check has to survive the reset, since its outcome is still to come.
    EXPECT_EQ(updates.checkState().kind, Kind::checking);
    events().didAbort({7, "Offline"});
    updates.resetStatus();
    EXPECT_EQ(updates.checkState().kind, Kind::idle);
    probe();
    events().didNotFindUpdate();
    updates.resetStatus();
    EXPECT_EQ(updates.checkState().kind, Kind::idle);
    // No probe precedes this, so the version comes from a background check; it outlasts the reset
    // because it can still be installed.
    events().didFindValidUpdate({"3.0", "300"});
    updates.resetStatus();
    EXPECT_EQ(updates.checkState(), Updates::CheckState::available("3.0 (300)"));
    // Install hands over to the framework's own window; the row keeps showing the version.
    updates.install();
    EXPECT_EQ(framework.userChecks, 1);
    EXPECT_EQ(updates.checkState(), Updates::CheckState::available("3.0 (300)"));
}

TEST(UpdateAlerts, AModalAlertIsBroughtForwardOnceItRuns) {
    QDialog alert;
    alert.setModal(true);
    alert.open();
    UpdateAlerts alerts;
    alerts.willShowModalAlert();
    // The call comes before the alert runs, so the work waits for the event loop and nothing has
    // changed yet.
    EXPECT_FALSE(alert.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QApplication::processEvents();
    EXPECT_TRUE(alert.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Changing a widget's flags with setWindowFlags hides it, so the alert must also be seen to be
    // visible afterwards.
    EXPECT_TRUE(alert.isVisible());
}

TEST(UpdateAlerts, OnlyTheFrameworksUpdateWindowComesForwardAndOnlyForTheUser) {
    struct Case {
        bool handledByFramework;
        bool userInitiated;
        bool comesForward;
    };
    // Both conditions are needed: the framework shows the update itself, and the user asked for
    // it.
    for (const Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        UpdaterWindow framework;
        QWidget other;
        framework.show();
        other.show();
        UpdateAlerts alerts;
        alerts.willShowUpdate(c.handledByFramework, c.userInitiated);
        QApplication::processEvents();
        EXPECT_EQ(framework.windowFlags().testFlag(Qt::WindowStaysOnTopHint), c.comesForward);
        // The plain widget is open at the same time, to show that the choice goes by class and not
        // by what happens to be visible.
        EXPECT_FALSE(other.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }
    // The class name comes from the meta-object, so it includes the namespace, and the class needs
    // Q_OBJECT to have a name other than its base's.
    EXPECT_TRUE(UpdateAlerts::isFrameworkWindow(UpdaterWindow::staticMetaObject.className()));
    EXPECT_FALSE(UpdateAlerts::isFrameworkWindow("vanto::SettingsWindow"));
}

}  // namespace

#include "UpdatesTest.moc"
