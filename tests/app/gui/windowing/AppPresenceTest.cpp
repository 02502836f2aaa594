// Presenting the application's own windows: where a window goes, and the set of presented windows that are open.
#include "app/gui/windowing/AppPresence.h"
#include "tests/app/base/history/HistoryTesting.h"
#include "tests/app/gui/settings/SettingsTesting.h"

#include <gtest/gtest.h>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <cmath>
#include <memory>

using namespace vanto;
using namespace vanto::testing;

namespace {

using AppPresence::ScreenArea;

TEST(AppPresence, PlacesAWindowOnThePointersScreenUnlessItIsThereAlready) {
    // A screen with a panel along its top, and a smaller one to its right.
    const std::vector<ScreenArea> screens = {
        {QRect(0, 0, 1920, 1080), QRect(0, 32, 1920, 1048)},
        {QRect(1920, 0, 1280, 800), QRect(1920, 0, 1280, 800)},
    };
    struct Case {
        const char* name;
        QSize frame;
        std::optional<int> windowScreen;
        QPoint pointer;
        std::optional<QPoint> expected;
    };
    const Case cases[] = {
        {"a new window goes to the pointer's screen", {600, 400}, std::nullopt, {2000, 10}, QPoint(2260, 133)},
        {"from another screen", {600, 400}, 0, {3000, 700}, QPoint(2260, 133)},
        {"below the panel, a third of the free height down", {600, 400}, 1, {5, 5}, QPoint(660, 248)},
        {"taller than the screen: top-aligned", {600, 1000}, 0, {2000, 10}, QPoint(2260, 0)},
        {"already on the pointer's screen", {600, 400}, 1, {2000, 10}, std::nullopt},
        {"no screen under the pointer", {600, 400}, 0, {-50, -50}, std::nullopt},
        {"no screen at all", {600, 400}, std::nullopt, {5, 5}, std::nullopt},
    };
    for (const Case& test : cases) {
        const std::vector<ScreenArea> areas =
            std::string(test.name) == "no screen at all" ? std::vector<ScreenArea>{} : screens;
        EXPECT_EQ(AppPresence::recentredTopLeft(test.frame, test.windowScreen, test.pointer, areas), test.expected)
            << test.name;
    }
}

class PresentedWindows : public ::testing::Test {
protected:
    PresentedWindows() {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QCursor::setPos(screen.center());
    }
    ~PresentedWindows() override {
        // Windows of other tests are hidden and gone.
        QCoreApplication::sendPostedEvents();
    }

    static std::unique_ptr<QWidget> window(QSize size = {300, 200}) {
        auto widget = std::make_unique<QWidget>();
        widget->resize(size);
        return widget;
    }
};

TEST_F(PresentedWindows, ClosingOneKeepsTheOthersEntryAndClosingBothEmptiesTheSet) {
    auto settings = window();
    auto onboarding = window();
    AppPresence::present(settings.get());
    AppPresence::present(onboarding.get());
    AppPresence::present(settings.get());
    EXPECT_EQ(AppPresence::presentedCount(), 2);

    settings->close();
    EXPECT_FALSE(AppPresence::isPresented(settings.get()));
    EXPECT_TRUE(AppPresence::isPresented(onboarding.get()));
    onboarding->hide();
    EXPECT_EQ(AppPresence::presentedCount(), 0);

    // Presented again after closing, and gone with the window.
    AppPresence::present(settings.get());
    EXPECT_EQ(AppPresence::presentedCount(), 1);
    settings.reset();
    EXPECT_EQ(AppPresence::presentedCount(), 0);
}

TEST_F(PresentedWindows, PlacesANewWindowAndLeavesAWindowOnThePointersScreenWhereItIs) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    auto fresh = window({300, 150});
    AppPresence::present(fresh.get());
    EXPECT_EQ(fresh->frameGeometry().topLeft(), QPoint(screen.x() + (screen.width() - 300) / 2,
                                                       screen.y() + int(std::lround((screen.height() - 150) / 3.0))));

    // Moved by the user, then closed and presented again: it stays.
    fresh->move(screen.topLeft() + QPoint(20, 30));
    fresh->close();
    AppPresence::present(fresh.get());
    EXPECT_EQ(fresh->frameGeometry().topLeft(), screen.topLeft() + QPoint(20, 30));
    EXPECT_TRUE(fresh->isVisible());
    fresh->close();
}

TEST_F(PresentedWindows, TheLogSaysWhetherTheApplicationWasActive) {
    LogRecorder log;
    auto first = window();
    AppPresence::present(first.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(first.get()));
    auto second = window();
    AppPresence::present(second.get());
    EXPECT_EQ(log.count("Window presented; was active: true"), 1);
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(PresentedWindows, ShowOnActiveSpaceKeepsAWindowAboveOthersWithoutPresentingIt) {
    LogRecorder log;
    auto alert = window();
    AppPresence::showOnActiveSpace(alert.get());
    EXPECT_TRUE(alert->isVisible());
    EXPECT_TRUE(alert->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(AppPresence::isPresented(alert.get()));
    EXPECT_EQ(log.count("Brought QWidget to the current desktop; on screen: true"), 1);

    // Already above others: shown as it is, never unmapped to change its flags.
    int hides = 0;
    struct HideCounter : QObject {
        int* count;
        explicit HideCounter(int* c) : count(c) {}
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Hide) ++*count;
            return false;
        }
    } counter(&hides);
    alert->installEventFilter(&counter);
    AppPresence::showOnActiveSpace(alert.get());
    EXPECT_EQ(hides, 0);
    EXPECT_TRUE(alert->isVisible());
}

}  // namespace
