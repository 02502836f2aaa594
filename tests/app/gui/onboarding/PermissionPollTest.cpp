// The permission page and its once-a-second poll.
#include "app/gui/onboarding/PermissionRow.h"
#include "tests/app/gui/onboarding/OnboardingTesting.h"

#include <vector>

using namespace vanto;
using namespace vanto::testing;

using Step = OnboardingWindowController::Step;

namespace {

class PermissionPollTest : public OnboardingTest {
protected:
    PermissionPollTest() {
        accessibility.granted = false;
        controller.show(Step::permission);
    }

    void poll() { time.advance(OnboardingView::pollInterval); }
    bool offersCopyOnly() const { return view().button("Use Copy-Only Mode")->isVisible(); }
    bool nextEnabled() const { return view().button("Next")->isEnabled(); }
};

}  // namespace

TEST_F(PermissionPollTest, WithoutAccessibilityCopyOnlyIsTheWayOnAndNoRowOffersSettings) {
    EXPECT_TRUE(view().isPolling());
    EXPECT_FALSE(view().accessibilityRow()->isAllowed());
    EXPECT_EQ(view().accessibilityRow()->accessibleValue(), "Not allowed yet");
    // No settings page of the desktop grants it.
    EXPECT_EQ(view().accessibilityRow()->openButton(), nullptr);
    EXPECT_TRUE(offersCopyOnly());
    EXPECT_FALSE(nextEnabled());

    click("Use Copy-Only Mode");
    EXPECT_EQ(settings.pasteMode(), PasteMode::copyOnly);
    EXPECT_EQ(view().step(), Step::tryIt);
    EXPECT_FALSE(view().isPolling());
}

TEST_F(PermissionPollTest, ANewGrantIsSpokenOnceTurnsPastingOnAndMovesToTryItAfterAPause) {
    settings.setPasteMode(PasteMode::copyOnly);
    controller.guide().show("Switch on Vanto in the list. Not there? Drag this icon into it.");
    poll();
    EXPECT_TRUE(announcer.texts().empty());

    accessibility.granted = true;
    poll();
    EXPECT_EQ(announcer.texts(), (std::vector<QString>{"Accessibility allowed"}));
    EXPECT_TRUE(view().accessibilityRow()->isAllowed());
    EXPECT_FALSE(offersCopyOnly());
    EXPECT_TRUE(nextEnabled());
    EXPECT_EQ(settings.pasteMode(), PasteMode::pasteIntoApp);
    EXPECT_FALSE(view().isPolling());

    // Vanto is active: the guide closes.
    time.advance(OnboardingWindowController::allSetDelay);
    EXPECT_FALSE(controller.guide().isFollowing());
    EXPECT_FALSE(controller.guide().state().isDone());
    EXPECT_EQ(view().step(), Step::permission);
    time.advance(OnboardingView::tryItDelay - OnboardingWindowController::allSetDelay);
    EXPECT_EQ(view().step(), Step::tryIt);
    poll();
    poll();
    EXPECT_EQ(announcer.texts(), (std::vector<QString>{"Accessibility allowed", "Open Vanto anytime"}));
}

TEST_F(PermissionPollTest, BothGrantedWhileVantoIsInTheBackgroundTurnsTheGuideToAllSet) {
    applicationIsActive = false;
    accessibility.granted = true;
    poll();
    time.advance(OnboardingWindowController::allSetDelay);
    EXPECT_TRUE(guideShows());
    EXPECT_TRUE(controller.guide().state().isDone());
    EXPECT_TRUE(controller.guide().isFollowing());
}

TEST_F(PermissionPollTest, ARevocationIsSilentClosesTheGuideAndBringsTheRowsBack) {
    accessibility.granted = true;
    clipboardAccess.current = ClipboardAccess::State::denied;
    poll();
    ASSERT_TRUE(view().isPolling());
    announcer.posts.clear();
    controller.guide().show("Switch on Vanto in the list. Not there? Drag this icon into it.");

    accessibility.granted = false;
    poll();
    EXPECT_TRUE(announcer.texts().empty());
    EXPECT_FALSE(controller.guide().isFollowing());
    EXPECT_FALSE(view().accessibilityRow()->isAllowed());
    EXPECT_TRUE(offersCopyOnly());
    EXPECT_FALSE(nextEnabled());
    EXPECT_TRUE(view().isPolling());
    EXPECT_EQ(view().step(), Step::permission);
}

TEST_F(PermissionPollTest, ThePollEndsWhenThePageIsLeftOrTheWindowCloses) {
    click("Back");
    EXPECT_EQ(view().step(), Step::welcome);
    EXPECT_FALSE(view().isPolling());
    accessibility.granted = true;
    poll();
    EXPECT_EQ(announcer.texts(), (std::vector<QString>{"Welcome to Vanto"}));
    EXPECT_EQ(view().step(), Step::welcome);

    accessibility.granted = false;
    controller.show(Step::permission);
    ASSERT_TRUE(view().isPolling());
    controller.window()->close();
    EXPECT_FALSE(view().isPolling());
    accessibility.granted = true;
    poll();
    EXPECT_EQ(announcer.texts(), (std::vector<QString>{"Welcome to Vanto"}));
}

TEST_F(PermissionPollTest, ARowChangeFadesInUnlessMotionIsReduced) {
    for (bool reduced : {false, true}) {
        preferences.setReducedMotion(reduced);
        controller.show(Step::permission);
        accessibility.granted = true;
        clipboardAccess.current = ClipboardAccess::State::denied;
        poll();
        EXPECT_EQ(view().accessibilityRow()->isChanging(), !reduced);
        accessibility.granted = false;
        clipboardAccess.current = ClipboardAccess::State::allowed;
        settle();
    }
}
