// A first launch on the test display under openbox, with the hot key grabbed for real and pressed with xdotool.
#include "app/onboarding/OnboardingView.h"
#include "app/onboarding/OnboardingWindow.h"
#include "app/onboarding/OnboardingWindowController.h"
#include "platform/linux/X11HotKeyCenter.h"
#include "tests/app/startup/StartupTesting.h"

#include <QProcess>
#include <QTest>

using namespace vanto;
using namespace vanto::testing;

using Step = OnboardingWindowController::Step;

namespace {

bool xdotool(const QStringList& arguments) {
    return QProcess::execute("xdotool", arguments) == 0;
}

class OnboardingX11Test : public DelegateTest {
protected:
    // A launch as DelegateTest's, with the real hot key in place of the fake.
    void launchWithRealHotKey() {
        const AppDelegate::Services fakes = services(defaults, loginItem);
        delegate = std::make_unique<AppDelegate>(
            AppDelegate::Services{.defaults = fakes.defaults,
                                  .keyring = fakes.keyring,
                                  .capture = fakes.capture,
                                  .selection = fakes.selection,
                                  .hotKeys = realHotKeys,
                                  .keyboardLayout = fakes.keyboardLayout,
                                  .screenLock = fakes.screenLock,
                                  .keyringWatcher = fakes.keyringWatcher,
                                  .keys = fakes.keys,
                                  .accessibility = fakes.accessibility,
                                  .loginItem = fakes.loginItem,
                                  .fileManager = fakes.fileManager,
                                  .panel = fakes.panel},
            AppDelegate::Options{.dataDirectory = folder.filePath("data").toStdString(),
                                 .temporaryDirectory = folder.filePath("temporary").toStdString()});
        delegate->applicationDidFinishLaunching();
        ASSERT_TRUE(waitFor([&] { return delegate->isRunning(); }));
    }

    OnboardingWindowController& onboarding() { return *delegate->onboardingWindow(); }
    OnboardingView& view() { return *static_cast<OnboardingWindow*>(onboarding().window())->view(); }
    bool waitUntilActive() { return QTest::qWaitForWindowActive(onboarding().window(), 5000); }

    X11HotKeyCenter realHotKeys;
};

}  // namespace

TEST_F(OnboardingX11Test, AFirstLaunchEndsWithTheHotKeyOpeningThePanel) {
    launchWithRealHotKey();
    ASSERT_NE(delegate->onboardingWindow(), nullptr);
    ASSERT_TRUE(waitUntilActive());
    EXPECT_EQ(view().step(), Step::welcome);

    ASSERT_TRUE(xdotool({"key", "Return"}));
    ASSERT_TRUE(waitFor([&] { return view().step() == Step::tryIt; }));
    ASSERT_TRUE(onboarding().isWaitingForHotKey());

    ASSERT_TRUE(xdotool({"key", "super+shift+v"}));
    ASSERT_TRUE(waitFor([&] { return delegate->settings().hasCompletedOnboarding(); }));
    EXPECT_FALSE(onboarding().isVisible());
    EXPECT_FALSE(delegate->panel()->isVisible());
    time.advance(AppDelegate::panelAfterOnboarding);
    EXPECT_TRUE(waitFor([&] { return delegate->panel()->isVisible(); }));
    delegate->panel()->closePopover();
}

TEST_F(OnboardingX11Test, AWindowTheWindowManagerClosesCompletesOnboarding) {
    launchWithRealHotKey();
    ASSERT_NE(delegate->onboardingWindow(), nullptr);
    ASSERT_TRUE(waitUntilActive());
    ASSERT_TRUE(xdotool({"key", "alt+F4"}));
    EXPECT_TRUE(waitFor([&] { return !onboarding().isVisible(); }));
    EXPECT_TRUE(delegate->settings().hasCompletedOnboarding());
}
