// A first launch on the test display under openbox, with the hot key grabbed for real and pressed with xdotool.
#include "app/gui/onboarding/OnboardingView.h"
#include "app/gui/onboarding/OnboardingWindow.h"
#include "app/gui/onboarding/OnboardingWindowController.h"
#include "app/startup/AboutPanel.h"
#include "app/startup/StatusItemController.h"
#include "platform/linux/X11HotKeyCenter.h"
#include "tests/app/startup/StartupTesting.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTest>

using namespace vanto;
using namespace vanto::testing;

using Step = OnboardingWindowController::Step;

namespace {

bool xdotool(const QStringList& arguments) {
    return QProcess::execute("xdotool", arguments) == 0;
}

// The window Qt docks into the tray host for our icon, once the host has taken it.
QWidget* dockedTrayIcon() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->inherits("QSystemTrayIconSys") && window->isVisible()) return window;
    return nullptr;
}

// A part of the screen as it shows now, for a person to look at.
void saveScreen(const QRect& area, const QString& name) {
    const QString folder = QStringLiteral(VANTO_SCREENSHOTS);
    QDir().mkpath(folder);
    QGuiApplication::primaryScreen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .save(folder + '/' + name);
}

// The top right corner of the screen, where the tray host sits.
void saveTrayCorner(const QString& name) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    saveScreen(QRect(screen.right() - 400, 0, 400, 120), name);
}

class OnboardingX11Test : public DelegateTest {
protected:
    // A launch as DelegateTest's, with the real hot key in place of the fake.
    void launchWithRealHotKey(bool opensPanelWhenReady = false) {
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
            AppDelegate::Options{.opensPanelWhenReady = opensPanelWhenReady,
                                 .dataDirectory = folder.filePath("data").toStdString(),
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

TEST_F(OnboardingX11Test, StartedToOpenThePanelAFirstLaunchShowsOnboardingAlone) {
    launchWithRealHotKey(true);
    ASSERT_NE(delegate->onboardingWindow(), nullptr);
    ASSERT_TRUE(waitUntilActive());
    time.advance(AppDelegate::panelAfterOnboarding);
    QTest::qWait(300);
    EXPECT_FALSE(delegate->panel()->isVisible());
    EXPECT_TRUE(onboarding().isVisible());
    EXPECT_EQ(view().step(), Step::welcome);
}

TEST_F(OnboardingX11Test, AWindowTheWindowManagerClosesCompletesOnboarding) {
    launchWithRealHotKey();
    ASSERT_NE(delegate->onboardingWindow(), nullptr);
    ASSERT_TRUE(waitUntilActive());
    ASSERT_TRUE(xdotool({"key", "alt+F4"}));
    EXPECT_TRUE(waitFor([&] { return !onboarding().isVisible(); }));
    EXPECT_TRUE(delegate->settings().hasCompletedOnboarding());
}

TEST_F(OnboardingX11Test, FinishingWithTheHotKeyLeavesTheTrayIconDocked) {
    QProcess trayer;
    trayer.start("trayer", {"--edge", "top", "--align", "right", "--widthtype", "request", "--height", "32",
                            "--SetDockType", "false", "--tint", "0xe8e8e8", "--transparent", "true", "--alpha", "0"});
    ASSERT_TRUE(trayer.waitForStarted());
    ASSERT_TRUE(waitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }));

    launchWithRealHotKey();
    ASSERT_TRUE(waitFor([] { return dockedTrayIcon() != nullptr; })) << "the tray host took no icon";
    // The About window is one of ours that steps aside too.
    QWidget* about = AboutPanel::show(delegate->mainMenu());
    ASSERT_TRUE(waitFor([&] { return about->isVisible(); }));
    QTest::qWait(300);
    saveScreen(about->frameGeometry(), QStringLiteral("about-window.png"));
    onboarding().bringToFront();
    ASSERT_TRUE(waitUntilActive());
    ASSERT_TRUE(xdotool({"key", "Return"}));
    ASSERT_TRUE(waitFor([&] { return view().step() == Step::tryIt; }));
    saveTrayCorner(QStringLiteral("tray-before-hot-key.png"));

    ASSERT_TRUE(xdotool({"key", "super+shift+v"}));
    ASSERT_TRUE(waitFor([&] { return delegate->settings().hasCompletedOnboarding(); }));
    EXPECT_FALSE(onboarding().isVisible());
    EXPECT_FALSE(about->isVisible());
    time.advance(AppDelegate::panelAfterOnboarding);
    ASSERT_TRUE(waitFor([&] { return delegate->panel()->isVisible(); }));
    delegate->panel()->closePopover();
    QTest::qWait(300);
    saveTrayCorner(QStringLiteral("tray-after-hot-key.png"));
    EXPECT_NE(dockedTrayIcon(), nullptr) << "finishing onboarding took the icon out of the tray";

    trayer.terminate();
    trayer.waitForFinished();
}
