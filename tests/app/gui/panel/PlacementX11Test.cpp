// Where each surface that opens beside the panel lands on the test display, read back from the X server: Quick
// Look, the shortcut overlay, an info bubble over a real badge under the real pointer, a toast, the tag
// suggestions and the Paste-in-Order panel. The monitors come through the Screens seam: one at x = 0, and a primary on
// the right of a second one (Xvfb has one screen, and the panel places by the monitors it is told of). The windows
// themselves are real, and so is every coordinate the X server reports.
#include "app/gui/look/PanelSurface.h"
#include "app/gui/look/Theme.h"
#include "app/gui/panel/PanelController.h"
#include "app/gui/panel/PanelSidePanels.h"
#include "app/gui/views/PasteQueueView.h"
#include "app/gui/views/PopoverView.h"
#include "app/gui/views/list/ItemRow.h"
#include "app/gui/views/overlays/ShortcutOverlay.h"
#include "app/gui/views/search/SearchField.h"
#include "app/gui/views/search/TagSuggestionList.h"
#include "app/gui/windowing/OverlayPanel.h"
#include "platform/fake/FakeGlobalKeyListener.h"
#include "tests/app/gui/panel/PanelFakes.h"
#include "tests/app/gui/panel/ServerFrames.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <QApplication>
#include <QProcess>
#include <QTest>
#include <QThreadPool>

#include <cstdlib>
#include <memory>

using namespace vanto;
using namespace vanto::testing;

namespace {

struct Layout {
    const char* name;
    std::vector<ScreenInfo> monitors;
    // The caret the panel opens beside, on the primary monitor.
    QRect caret;
    // A preview fits beside the panel on the primary monitor.
    bool hasRoomBesideThePanel = false;
};

class PlacementX11Test : public ::testing::TestWithParam<Layout>, protected PanelFakes {
protected:
    PlacementX11Test() {
        x11Application();
        screens.monitors = GetParam().monitors;
        screens.pointerAt = GetParam().caret.center();
        workspace.frontmost = RunningApplication{"org.gnome.TextEditor", "Text Editor"};
        workspace.frontmostPid = workspace.focusPid = 42;
        const QRect caret = GetParam().caret;
        // The editor's window around its caret, in device pixels as the editor reports them.
        const QRect window = caret.adjusted(-100, -100, 100, 100);
        textAccessibility.focused = FakeTextAccessibility::Answers{
            TextAccessibility::Range{3, 0}, {{{3, 0}, QRectF(caret)}}, std::nullopt, QRectF(window)};
        screens.activeWindow = window;
        history.add(ClipItem{.content = ClipContent::text({.plain = "a note"}),
                             .sourceAppName = "Mail",
                             .sourceBundleID = "org.example.mail"});
        ClipItem secret{
            .content = ClipContent::secret(
                {.maskedLabel = "Card •••• 4242", .value = "4242424242424242", .kinds = {SensitiveKind::card}})};
        secret.expiresAt = time.now() + 600;
        history.add(secret);
        panel.shortcutOverlayView = [this](PopoverModel&) -> QWidget* {
            return ShortcutOverlay::surface(settings, [] {});
        };
    }
    ~PlacementX11Test() override {
        panel.closePopover("test");
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void open() {
        panel.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return panel.isVisible(); }));
        QCoreApplication::processEvents();
        panel.focusList();
        settledFrame(*panel.presenter().window());
    }
    // The visible frame of the primary monitor, in Qt's coordinates.
    QRect primaryArea() const { return GetParam().monitors.front().availableGeometry; }

    // With what Paste in Order needs to hear the person's own paste key.
    PanelController::Services servicesWithKeys() {
        PanelController::Services all = services();
        all.platform.keyListener = &listener;
        all.platform.keys = &keys;
        all.platform.keyboardLayout = &layout;
        return all;
    }

    FakeGlobalKeyListener listener;
    PanelController panel{servicesWithKeys(), [](PopoverModel& model) { return new PopoverView(model); }};
};

constexpr int shadow = 32;

TEST_P(PlacementX11Test, ThePanelOpensBesideTheCaretOnItsScreen) {
    open();
    const QRect frame = settledFrame(*panel.presenter().window());
    const QRect caret = GetParam().caret;
    // The outline's arrow sits 4 right of the caret, on the caret's screen.
    EXPECT_EQ(frame.x() + shadow, caret.right() + 1 + 4);
    EXPECT_TRUE(primaryArea().contains(frame.adjusted(shadow, shadow, -shadow, -shadow))) << GetParam().name;
}

// Quick Look and the shortcut overlay: 60 above the middle of the panel's screen, beside the panel where centring
// them would cover it: 8 from its outline where there is room, else at the screen's edge on the roomier side.
TEST_P(PlacementX11Test, LargeSurfacesSitBesideThePanelOnItsScreenRaised) {
    open();
    const QRect outline = settledFrame(*panel.presenter().window()).adjusted(shadow, shadow, -shadow, -shadow);
    const QRect area = primaryArea();
    const auto expectBeside = [&](QWidget& surface) {
        const QRect content = settledFrame(surface).adjusted(shadow, shadow, -shadow, -shadow);
        EXPECT_NEAR(content.center().y(), area.center().y() - PanelSidePanels::raise, 1) << GetParam().name;
        if (GetParam().hasRoomBesideThePanel) {
            EXPECT_EQ(content.x(), outline.x() + outline.width() + 8) << GetParam().name;
        } else {
            EXPECT_EQ(content.x() + content.width(), area.x() + area.width() - 8) << GetParam().name;
        }
    };
    PopoverModel& model = *panel.model();
    model.setIsQuickLookShown(true);
    QCoreApplication::processEvents();
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.quickLookPanel() && panel.quickLookPanel()->isVisible(); }));
    expectBeside(*panel.quickLookPanel());

    model.toggleShortcutOverlay();
    QCoreApplication::processEvents();
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.shortcutsPanel() && panel.shortcutsPanel()->isVisible(); }));
    expectBeside(*panel.shortcutsPanel());
}

// The pointer rests on the Protected badge of the selected row: after 0.4 s its bubble hangs 6 below the badge, at
// the badge's left edge.
TEST_P(PlacementX11Test, AnInfoBubbleHangsUnderTheBadgeThePointerRestsOn) {
    open();
    panel.model()->navigation().move(0);
    QCoreApplication::processEvents();
    ItemRow* row = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (ItemRow* candidate : panel.presenter().window()->findChildren<ItemRow*>())
            if (candidate->isSelected() && !candidate->badgeRect().isEmpty()) row = candidate;
        return row != nullptr;
    }));
    const QRectF badgeInRow = row->badgeRect();
    const QRect badge(row->mapToGlobal(badgeInRow.topLeft().toPoint()), badgeInRow.size().toSize());
    const QPoint inside = badge.center();
    ASSERT_EQ(QProcess::execute("xdotool", {"mousemove", QString::number(inside.x() - 3), QString::number(inside.y())}),
              0);
    ASSERT_EQ(QProcess::execute("xdotool", {"mousemove", QString::number(inside.x()), QString::number(inside.y())}), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.model()->infoBubble().has_value(); }));
    // The controller's update is queued; then its 0.4 s run on the test's clock.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    time.advance(PanelSidePanels::infoBubbleDelay + Seconds(0.05));
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.infoBubblePanel() && panel.infoBubblePanel()->isVisible(); }));
    const QRect bubble = settledFrame(*panel.infoBubblePanel());
    EXPECT_NEAR(bubble.x() + shadow, badge.x(), 1) << GetParam().name;
    EXPECT_NEAR(bubble.y() + shadow, badge.y() + badge.height() + 6, 1) << GetParam().name;
    QProcess::execute("xdotool", {"mousemove", "0", "0"});
}

// A toast after a copy-only paste: 6 under the caret the panel opened at, at its left edge.
TEST_P(PlacementX11Test, AToastHangsUnderTheCaret) {
    settings.setPasteMode(PasteMode::copyOnly);
    open();
    panel.model()->navigation().move(0);
    QTest::keyClick(panel.presenter().window()->windowHandle(), Qt::Key_Return);
    time.advance(Seconds(0.5));
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.toastPanel() && panel.toastPanel()->isVisible(); }));
    const QRect toast = settledFrame(*panel.toastPanel());
    const QRect caret = GetParam().caret;
    EXPECT_NEAR(toast.x() + shadow, caret.x(), 1) << GetParam().name;
    EXPECT_NEAR(toast.y() + shadow, caret.y() + caret.height() + 6, 1) << GetParam().name;
}

// "@" opens the suggestions under the tag, inside the panel's outline and 4 under the search field.
TEST_P(PlacementX11Test, TagSuggestionsHangUnderTheFieldInsideThePanel) {
    open();
    QWidget* window = panel.presenter().window();
    // Keys reach the panel's focus only once the window manager has made it active, later on a loaded machine.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window->windowHandle(), Qt::Key_At, Qt::ShiftModifier);
    QCoreApplication::processEvents();
    auto* list = window->findChild<TagSuggestionList*>();
    ASSERT_TRUE(list);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->isShown() && list->isVisible(); }));
    auto* field = window->findChild<SearchField*>();
    const QRect frame = settledFrame(*window);
    const QRect outline = frame.adjusted(shadow, shadow, -shadow, -shadow);
    const QRect shown(list->mapToGlobal(QPoint(0, 0)), list->size());
    EXPECT_TRUE(outline.contains(shown)) << GetParam().name;
    const QRect fieldFrame(field->mapToGlobal(QPoint(0, 0)), field->size());
    EXPECT_EQ(shown.y(),
              fieldFrame.y() + int(SearchField::ringMargin + Theme::fieldHeight) + int(TagSuggestionList::gapAbove));
}

// Paste in Order from the panel: once the first item is pasted, the queue's panel (its frame, shadow margin and
// all) takes the panel's top-left corner, where the panel's outline began, on the panel's screen.
TEST_P(PlacementX11Test, ThePasteInOrderPanelTakesThePanelsTopLeftCorner) {
    // Two texts to paste in order (the history tells items apart by their content keys).
    for (const std::string text : {"first part", "second part"})
        history.add(ClipItem{.content = ClipContent::text({.plain = text}), .contentKey = "text:" + text});
    open();
    const QRect popover = settledFrame(*panel.presenter().window());
    panel.model()->selectAll();
    ;
    QTest::keyClick(panel.presenter().window()->windowHandle(), Qt::Key_Return, Qt::ControlModifier);
    ;
    QWidget* queuePanel = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        time.advance(Seconds(0.3));
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && window->findChild<PasteQueueView*>()) queuePanel = window;
        return queuePanel != nullptr;
    })) << GetParam().name;
    EXPECT_TRUE(listener.isListening());
    const QRect frame = settledFrame(*queuePanel);
    EXPECT_EQ(frame.topLeft(), popover.topLeft() + QPoint(shadow, shadow)) << GetParam().name;
    EXPECT_TRUE(primaryArea().contains(frame)) << GetParam().name;
    listener.press({.keyCode = 53});
}

INSTANTIATE_TEST_SUITE_P(
    Monitors, PlacementX11Test,
    ::testing::Values(
        Layout{"one screen at x = 0", {{{0, 0, 1920, 1080}, {0, 0, 1920, 1080}, 1}}, {600, 300, 1, 18}, true},
        // The primary on the right half, a second monitor on its left.
        Layout{"primary on the right",
               {{{960, 0, 960, 1080}, {960, 0, 960, 1080}, 1}, {{0, 0, 960, 1080}, {0, 0, 960, 1080}, 1}},
               {1200, 300, 1, 18}}),
    [](const auto& info) { return info.index == 0 ? std::string("OneScreen") : std::string("PrimaryOnTheRight"); });

}  // namespace
