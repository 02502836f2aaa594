// How the application delegate opens onboarding and hands the hot key to it.
#include "app/gui/onboarding/OnboardingView.h"
#include "app/gui/onboarding/OnboardingWindow.h"
#include "app/gui/onboarding/OnboardingWindowController.h"
#include "app/gui/settings/SettingsWindow.h"
#include "app/gui/settings/SettingsWindowController.h"
#include "tests/app/startup/StartupTesting.h"

using namespace vanto;
using namespace vanto::testing;

using Step = OnboardingWindowController::Step;

namespace {

Step shownStep(AppDelegate& delegate) {
    return static_cast<OnboardingWindow*>(delegate.onboardingWindow()->window())->view()->step();
}

}  // namespace

TEST_F(DelegateTest, ALaunchShowsTheWelcomePageUntilOnboardingIsComplete) {
    launch();
    ASSERT_NE(delegate->onboardingWindow(), nullptr);
    EXPECT_TRUE(delegate->onboardingWindow()->isVisible());
    EXPECT_EQ(shownStep(*delegate), Step::welcome);
    delegate->onboardingWindow()->window()->close();
    quit();

    launch();
    EXPECT_EQ(delegate->onboardingWindow(), nullptr);
}

TEST_F(DelegateTest, TurningOnPastingFromThePanelOpensThePermissionStep) {
    AppSettings(defaults).setHasCompletedOnboarding(true);
    launch();
    // The panel runs its hook once it has closed.
    ASSERT_TRUE(delegate->panel()->onTurnOnPasting);
    delegate->panel()->onTurnOnPasting();
    ASSERT_NE(delegate->onboardingWindow(), nullptr);
    EXPECT_TRUE(delegate->onboardingWindow()->isVisible());
    EXPECT_EQ(shownStep(*delegate), Step::permission);
}

TEST_F(DelegateTest, AReopenBringsAVisibleOnboardingWindowForwardElseTheSettings) {
    launch();
    delegate->reopen();
    EXPECT_TRUE(delegate->onboardingWindow()->isVisible());
    EXPECT_EQ(delegate->settingsWindow(), nullptr);

    delegate->onboardingWindow()->window()->close();
    delegate->reopen();
    ASSERT_NE(delegate->settingsWindow(), nullptr);
    EXPECT_TRUE(delegate->settingsWindow()->window()->isVisible());
}

// Where the desktop allows no hot key of ours, the try-it page's exercise is the user's own shortcut, which runs
// `vanto --open`: it counts as the hot key does. Either way the panel brings the press's activation token.
TEST_F(DelegateTest, TheHotKeyOnTheTryItPageFinishesOnboardingAndOpensThePanelAMomentLater) {
    launch();
    const std::vector<std::function<void()>> exercises = {
        [&] { ASSERT_TRUE(hotKeys.press("portal-token_TIME1")); },
        [&] { delegate->openFromIntent("portal-token_TIME1"); },
    };
    for (const auto& exercise : exercises) {
        delegate->showSettings();
        delegate->onboardingWindow()->show(Step::tryIt);
        delegate->settings().setHasCompletedOnboarding(false);
        ASSERT_TRUE(delegate->onboardingWindow()->isWaitingForHotKey());

        exercise();
        EXPECT_TRUE(delegate->settings().hasCompletedOnboarding());
        EXPECT_FALSE(delegate->onboardingWindow()->isVisible());
        EXPECT_FALSE(delegate->settingsWindow()->window()->isVisible());
        EXPECT_FALSE(delegate->panel()->isVisible());
        time.advance(AppDelegate::panelAfterOnboarding);
        EXPECT_TRUE(waitFor([&] { return delegate->panel()->isVisible(); }));
        ASSERT_FALSE(keyboardFocus.tokens.empty());
        EXPECT_EQ(keyboardFocus.tokens.back().first, delegate->panel()->presenter().window()->windowHandle());
        EXPECT_EQ(keyboardFocus.tokens.back().second, "portal-token_TIME1");

        // From now on the hot key toggles the panel.
        ASSERT_TRUE(hotKeys.press());
        EXPECT_TRUE(waitFor([&] { return !delegate->panel()->isVisible(); }));
    }
}
