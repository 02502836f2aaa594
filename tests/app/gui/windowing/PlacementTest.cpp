#include "app/gui/windowing/PlacementCalculator.h"
#include "app/gui/windowing/ScreenSpace.h"
#include "tests/app/gui/panel/PanelTesting.h"

#include <gtest/gtest.h>

#include <optional>

using namespace vanto;
using namespace vanto::testing;

namespace {

using Arrow = Placement::Arrow;

// A 1440 × 900 screen whose top 25 points are the desktop's bar, in placement coordinates.
const ScreenFrame laptop{{0, 0, 1440, 900}, {0, 0, 1440, 875}};
const ScreenLayout oneScreen{{laptop}, std::nullopt};
const PopoverMetrics standard = PopoverMetrics::standard();

QRectF caretAt(qreal x, qreal y) {
    return {x, y, 2, 18};
}

TEST(Placement, BesideTheCaretOrThePointer) {
    const ScreenLayout narrow{{{{0, 0, 300, 900}, {0, 0, 300, 900}}}, std::nullopt};
    const ScreenLayout low{{{{0, 0, 1440, 60}, {0, 0, 1440, 50}}}, std::nullopt};
    const ScreenLayout lower{{{{0, 0, 1440, 40}, {0, 0, 1440, 30}}}, std::nullopt};
    // The inset visible frame of the laptop runs from (8, 8) to (1432, 867); the panel's outer width is 308.
    const struct {
        const char* name;
        Anchor anchor;
        ScreenLayout screens;
        QPointF topLeft;
        Arrow arrow;
        qreal arrowY;
        qreal maxHeight;
    } cases[] = {
        {"200 points from the right edge: no room on the right",
         Anchor::caret(caretAt(1240, 500)),
         oneScreen,
         {1240 - 4 - 308, 660},
         Arrow::trailing,
         151,
         620},
        {"an exact fit stays on the right",
         Anchor::caret(caretAt(1118, 500)),
         oneScreen,
         {1124, 660},
         Arrow::leading,
         151,
         620},
        // The outline keeps its arrow's tip 30 from its top and bottom (its corner and half the arrow's base).
        {"near the top: into the edge margin, the arrow no higher than 30",
         Anchor::caret(caretAt(100, 850)),
         oneScreen,
         {106, 875},
         Arrow::leading,
         30,
         620},
        {"near the bottom: raised, into the edge margin, the arrow at most h − 30",
         Anchor::caret(caretAt(100, 20)),
         oneScreen,
         {106, 620},
         Arrow::leading,
         590,
         620},
        {"the pointer: gap 14, pointing at it",
         Anchor::pointer({700, 600}),
         oneScreen,
         {714, 751},
         Arrow::leading,
         151,
         620},
        {"wider than the inset frame: ends at its right edge",
         Anchor::caret(caretAt(100, 500)),
         narrow,
         {292 - 308, 660},
         Arrow::trailing,
         151,
         620},
        {"lower than 60: the arrow at h − 30", Anchor::caret({100, 20, 2, 10}), low, {106, 42}, Arrow::leading, 4, 34},
        {"lower than 30: the arrow at the top edge, not above it",
         Anchor::caret({100, 10, 2, 10}),
         lower,
         {106, 22},
         Arrow::leading,
         0,
         14},
        {"no screen at all: beside the pointer at the full height",
         Anchor::pointer({700, 600}),
         ScreenLayout{},
         {714, 751},
         Arrow::leading,
         151,
         620},
        {"the centre of a screen",
         Anchor::screenCentre(laptop),
         oneScreen,
         {720 - 150, 437.5 + 310},
         Arrow::none,
         0,
         620},
    };
    for (const auto& c : cases) {
        const Placement placement = PlacementCalculator::placement(c.anchor, standard, c.screens);
        EXPECT_EQ(placement.topLeft, c.topLeft) << c.name;
        EXPECT_EQ(placement.arrow, c.arrow) << c.name;
        EXPECT_DOUBLE_EQ(placement.arrowY, c.arrowY) << c.name;
        EXPECT_DOUBLE_EQ(placement.maxHeight, c.maxHeight) << c.name;
        EXPECT_EQ(placement.metrics, standard) << c.name;
    }
    // The anchor rectangle is the caret, or a point at the pointer or at the visible frame's centre.
    EXPECT_EQ(PlacementCalculator::placement(Anchor::caret(caretAt(5, 6)), standard, oneScreen).anchorRect,
              caretAt(5, 6));
    EXPECT_EQ(PlacementCalculator::placement(Anchor::pointer({7, 8}), standard, oneScreen).anchorRect,
              QRectF(7, 8, 0, 0));
    EXPECT_EQ(PlacementCalculator::placement(Anchor::screenCentre(laptop), standard, oneScreen).anchorRect,
              QRectF(720, 437.5, 0, 0));
    // The large preset only changes the sizes.
    const Placement large =
        PlacementCalculator::placement(Anchor::caret(caretAt(100, 500)), PopoverMetrics::large(), oneScreen);
    EXPECT_EQ(large.maxHeight, 820);
    EXPECT_EQ(large.metrics, PopoverMetrics::large());
}

TEST(Placement, TheAnchorIsTheCaretThenThePointerThenAScreen) {
    LogLines log;
    const ScreenFrame other{{1440, 0, 1920, 1080}, {1440, 0, 1920, 1080}};
    const ScreenLayout two{{laptop, other}, 1};
    EXPECT_EQ(PlacementCalculator::currentAnchor(caretAt(10, 10), QPointF(5000, 5000), two, "org.gnome.TextEditor"),
              Anchor::caret(caretAt(10, 10)));
    EXPECT_EQ(PlacementCalculator::currentAnchor(std::nullopt, QPointF(2000, 300), two, ""),
              Anchor::pointer({2000, 300}));
    // Off every screen (between two of different heights): the middle of the active window's screen.
    EXPECT_EQ(PlacementCalculator::currentAnchor(std::nullopt, QPointF(700, 1000), two, ""),
              Anchor::screenCentre(other));
    EXPECT_EQ(PlacementCalculator::currentAnchor(std::nullopt, QPointF(700, 1000), oneScreen, ""),
              Anchor::screenCentre(laptop));
    EXPECT_EQ(PlacementCalculator::currentAnchor(std::nullopt, QPointF(700, 1000), ScreenLayout{}, ""),
              Anchor::pointer({700, 1000}));
    // A pointer whose place is not known (a Wayland session) is never used, wherever it was last seen: the middle of
    // the active window's screen.
    EXPECT_EQ(PlacementCalculator::currentAnchor(std::nullopt, std::nullopt, two, ""), Anchor::screenCentre(other));
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{
                  "Placed at the caret in <private>", "Placed at the pointer; no believable caret in <private>",
                  "Placed at the screen centre", "Placed at the screen centre", "Placed at the pointer; no screen",
                  "Placed at the screen centre; the pointer's place is not known"}));
}

TEST(Placement, ToastsSitUnderTheirAnchorWithinTheVisibleFrame) {
    const QRectF visible{0, 0, 1440, 875};
    const QSizeF size{200, 100};
    const struct {
        const char* name;
        QRectF anchor;
        QPointF origin;
    } cases[] = {
        {"no anchor: centred, its origin at the middle", QRectF(), {620, 437.5}},
        {"under the anchor, content aligned with it", {300, 500, 50, 20}, {268, 426}},
        {"near the bottom: above the anchor", {300, 20, 50, 20}, {268, 14}},
        {"near the left edge: held at the visible frame", {10, 500, 50, 20}, {0, 426}},
        {"near the right edge: held at the visible frame", {1400, 500, 30, 20}, {1240, 426}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlacementCalculator::toastOrigin(size, c.anchor, visible), c.origin) << c.name;
}

// A panel lower than its maximum height: near the bottom its top comes down with it, so that the arrow still meets
// the middle of the caret; elsewhere the top stays where the placement put it.
TEST(Placement, APanelLowerThanItsMaximumStillPointsAtItsAnchor) {
    const struct {
        const char* name;
        Anchor anchor;
        qreal height;
        qreal top;
        qreal arrowY;
    } cases[] = {
        {"the full height", Anchor::caret(caretAt(100, 100)), 620, 628, 519},
        {"300 high near the bottom", Anchor::caret(caretAt(100, 100)), 300, 308, 199},
        {"300 high, higher up", Anchor::caret(caretAt(100, 500)), 300, 660, 151},
        {"taller than the maximum: the maximum", Anchor::caret(caretAt(100, 100)), 900, 628, 519},
        {"300 high with the caret at the screen's bottom: into the edge margin, the arrow 10 above it",
         Anchor::caret(caretAt(100, 11)), 300, 300, 270},
        {"the pointer", Anchor::pointer({700, 40}), 200, 208, 168},
    };
    for (const auto& c : cases) {
        const Placement placement = PlacementCalculator::placement(c.anchor, standard, oneScreen);
        const Placement fitted = PlacementCalculator::fitted(placement, c.height, oneScreen);
        EXPECT_EQ(fitted.topLeft, QPointF(placement.topLeft.x(), c.top)) << c.name;
        EXPECT_DOUBLE_EQ(fitted.arrowY, c.arrowY) << c.name;
        EXPECT_EQ(fitted.maxHeight, placement.maxHeight) << c.name;
    }
    const Placement centred = PlacementCalculator::placement(Anchor::screenCentre(laptop), standard, oneScreen);
    EXPECT_EQ(PlacementCalculator::fitted(centred, 300, oneScreen), centred);
}

// A preview card (600 × 470 inside its shadow) over a panel outline 308 wide: centred and raised 60 where it leaves
// the panel in sight, else beside it, 8 from its outline and at least 8 from the screen's edges; its content always
// 8 inside the visible frame.
TEST(Placement, LargeSurfacesSitCentredUnlessTheyWouldCoverThePanel) {
    const QRectF laptopArea{0, 0, 1440, 875};
    const QRectF narrowArea{0, 0, 960, 1080};
    // 1920 × 1080 at twice the density, a bar of 20 at the bottom; and a window's worth of a screen.
    const QRectF denseArea{0, 20, 960, 520};
    const QRectF smallArea{0, 0, 500, 400};
    const QSizeF card{664, 534};
    const auto panelAt = [](qreal x, qreal width = 308) { return QRectF(x, 300, width, 500); };
    const auto raised = [&](const QRectF& visible) { return visible.center().y() - card.height() / 2 + 60; };
    const struct {
        const char* name;
        QRectF visible;
        std::optional<QRectF> panel;
        QPointF origin;
    } cases[] = {
        {"no panel: centred", laptopArea, std::nullopt, {388, raised(laptopArea)}},
        {"a panel left of the centred card: centred", laptopArea, panelAt(100), {388, raised(laptopArea)}},
        {"covering a panel with room on its right only", laptopArea, panelAt(300), {608 + 8 - 32, raised(laptopArea)}},
        {"covering a panel with room on its left only",
         laptopArea,
         panelAt(900),
         {900 - 8 - 600 - 32, raised(laptopArea)}},
        {"room on both sides: the roomier right", laptopArea, panelAt(650, 40), {690 + 8 - 32, raised(laptopArea)}},
        {"room on both sides: the roomier left",
         laptopArea,
         panelAt(760, 40),
         {760 - 8 - 600 - 32, raised(laptopArea)}},
        {"room on neither side: at the edge of the roomier right",
         narrowArea,
         panelAt(244),
         {960 - 8 - 600 - 32, raised(narrowArea)}},
        {"room on neither side: at the edge of the roomier left",
         narrowArea,
         panelAt(500),
         {8 - 32, raised(narrowArea)}},
        // Raised by 60 its top would leave the screen: it comes down until its top is 8 under the visible top.
        {"no room above for the raise", denseArea, std::nullopt, {180 - 32, 540 - 8 - 470 - 32}},
        {"no room above nor beside a panel: at the edge of the roomier right",
         denseArea,
         panelAt(100),
         {960 - 8 - 600 - 32, 540 - 8 - 470 - 32}},
        {"larger than the visible frame: its top and left edges inside",
         smallArea,
         std::nullopt,
         {8 - 32, 400 - 8 - 470 - 32}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlacementCalculator::besidePanelOrigin(card, c.visible, 60, c.panel), c.origin) << c.name;
}

// Two monitors side by side: the primary on the right at Qt's (1920, 0), and on the left a taller one at twice the
// pixel density, whose device pixels (1920 × 1200) are 960 × 600 logical ones.
class TwoMonitors : public ::testing::Test {
protected:
    const ScreenInfo primary{{1920, 0, 1920, 1080}, {1920, 0, 1920, 1040}, 1};
    const ScreenInfo dense{{0, 0, 960, 600}, {0, 0, 960, 600}, 2};
    const ScreenSpace space{{primary, dense}, QRect(100, 100, 800, 600)};
};

TEST_F(TwoMonitors, PlacementCoordinatesStartAtThePrimarysBottomLeftCorner) {
    const ScreenLayout layout = space.layout();
    ASSERT_EQ(layout.screens.size(), 2u);
    EXPECT_EQ(layout.screens[0].frame, QRectF(0, 0, 1920, 1080));
    // The dock takes the bottom 40 pixels.
    EXPECT_EQ(layout.screens[0].visibleFrame, QRectF(0, 40, 1920, 1040));
    EXPECT_EQ(layout.screens[1].frame, QRectF(-1920, 480, 960, 600));
    // The active window lies on the dense screen.
    EXPECT_EQ(layout.mainIndex, 1u);
    EXPECT_EQ(ScreenSpace({primary, dense}).layout().mainIndex, std::nullopt);

    EXPECT_EQ(space.toPlacement(QPointF(1930, 10)), QPointF(10, 1070));
    EXPECT_EQ(space.fromPlacement(QPointF(10, 1070)), QPointF(1930, 10));
    EXPECT_EQ(space.toPlacement(QRectF(1930, 10, 2, 18)), QRectF(10, 1052, 2, 18));
    EXPECT_EQ(space.fromPlacement(QRectF(10, 1052, 2, 18)), QRectF(1930, 10, 2, 18));
}

TEST_F(TwoMonitors, DevicePixelsBecomeLogicalOnTheirOwnScreen) {
    EXPECT_EQ(space.logical(QRectF(100, 200, 4, 36)), QRectF(50, 100, 2, 18));
    EXPECT_EQ(space.logical(QPointF(2000, 500)), QPointF(2000, 500));
    EXPECT_EQ(space.toPlacement(space.logical(QRectF(100, 200, 4, 36))), QRectF(50 - 1920, 1080 - 118, 2, 18));
}

TEST_F(TwoMonitors, ThePanelStaysOnTheScreenOfItsAnchor) {
    // 30 points from the dense screen's right edge: the primary lies further right, but the panel opens left.
    const QRectF caret = space.toPlacement(QRectF(930, 300, 2, 18));
    const Placement placement = PlacementCalculator::placement(Anchor::caret(caret), standard, space.layout());
    EXPECT_EQ(placement.arrow, Arrow::trailing);
    EXPECT_EQ(placement.topLeft.x(), caret.x() - 4 - 308);
    EXPECT_EQ(space.fromPlacement(placement.topLeft).x(), 930 - 4 - 308);
}

}  // namespace
