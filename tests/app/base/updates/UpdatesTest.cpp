// Software updates over a fake framework: what each outcome shows and speaks, and which outcomes count only after a
// check the user started.
#include "app/base/updates/Updates.h"
#include "app/base/words/Announcement.h"
#include "platform/fake/FakeAnnouncer.h"
#include "platform/fake/FakeUpdateFramework.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace vanto;

namespace {

// The framework's windows are the GUI's to bring forward; none are shown here.
class NoAlerts : public UpdateFramework::UserInterfaceDelegate {
public:
    void willShowModalAlert() override {}
    void willShowUpdate(bool, bool) override {}
};

using Kind = Updates::CheckState::Kind;
using Error = UpdateFramework::Error;

class UpdatesTest : public ::testing::Test {
protected:
    UpdatesTest() { Announcement::install(&announcer); }
    ~UpdatesTest() override { Announcement::install(nullptr); }

    UpdateFramework::UpdaterDelegate& events() { return *framework.updater; }
    // A check the user started, as "Check Now" does.
    void probe() {
        updates.checkNow();
        ASSERT_EQ(updates.checkState().kind, Kind::checking);
    }

    FakeAnnouncer announcer;
    FakeUpdateFramework framework;
    Updates updates{&framework, std::make_unique<NoAlerts>()};
};

TEST(UpdatesWithoutFramework, NothingIsAvailableAndEveryOperationDoesNothing) {
    Updates updates(nullptr, nullptr);
    EXPECT_FALSE(updates.isAvailable());
    updates.setChecksAutomatically(true);
    EXPECT_FALSE(updates.checksAutomatically());
    updates.checkNow();
    updates.install();
    EXPECT_EQ(updates.checkState(), Updates::CheckState{});
}

TEST_F(UpdatesTest, TheFrameworkStartsAtOnceAndKeepsTheAutomaticSetting) {
    EXPECT_TRUE(updates.isAvailable());
    EXPECT_EQ(framework.startCount, 1);
    EXPECT_NE(dynamic_cast<NoAlerts*>(framework.userInterface), nullptr);
    updates.setChecksAutomatically(true);
    EXPECT_TRUE(framework.automatic);
    EXPECT_TRUE(updates.checksAutomatically());
}

TEST_F(UpdatesTest, CheckNowTwiceStartsOneProbe) {
    int changes = 0;
    QObject::connect(&updates, &Updates::checkStateChanged, [&] { ++changes; });
    updates.checkNow();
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
        FakeUpdateFramework framework;
        Updates updates(&framework, std::make_unique<NoAlerts>());
        updates.checkNow();
        c.outcome(*framework.updater);
        EXPECT_EQ(updates.checkState(), c.state);
        ASSERT_EQ(spoken.posts.size(), 1u);
        EXPECT_EQ(spoken.posts[0], (FakeAnnouncer::Post{c.spoken, Announcer::mediumPriority, nullptr}));
    }
    Announcement::install(&announcer);
}

TEST_F(UpdatesTest, TheSameVersionIsAnnouncedOnce) {
    events().didFindValidUpdate({"2.1", "2.1"});
    events().didFindValidUpdate({"2.1", "2.1"});
    probe();
    events().didFindValidUpdate({"2.1", "2.1"});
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
    EXPECT_EQ(updates.checkState().kind, Kind::checking);
    events().didAbort({7, "Offline"});
    updates.resetStatus();
    EXPECT_EQ(updates.checkState().kind, Kind::idle);
    probe();
    events().didNotFindUpdate();
    updates.resetStatus();
    EXPECT_EQ(updates.checkState().kind, Kind::idle);
    events().didFindValidUpdate({"3.0", "300"});
    updates.resetStatus();
    EXPECT_EQ(updates.checkState(), Updates::CheckState::available("3.0 (300)"));
    // Install hands over to the framework's own window; the row keeps showing the version.
    updates.install();
    EXPECT_EQ(framework.userChecks, 1);
    EXPECT_EQ(updates.checkState(), Updates::CheckState::available("3.0 (300)"));
}

}  // namespace
