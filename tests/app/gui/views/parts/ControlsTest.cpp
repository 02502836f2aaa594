/*
 * Checks small painted controls (kind tiles, keycaps, popover buttons, tap targets) by rendering
 * them to images and reading single pixels, and by sending them clicks and accessible presses. The
 * fixture lends its own fake preferences to the process-wide ViewEnvironment for the length of a
 * test, so a test can turn the appearance dark for itself. Tiles and keycaps are plain values
 * painted through a lambda, while buttons are widgets that must be resized to their size hint
 * before their geometry means anything. Many renders are also saved under a name, with
 * expectations on a few chosen pixels at most.
 */
#include "app/gui/look/Keycap.h"
#include "app/gui/look/TapAction.h"
#include "app/gui/look/ViewEnvironment.h"
#include "app/gui/views/item/KindTile.h"
#include "app/gui/views/parts/PopoverButton.h"
#include "platform/fake/FakeDesktopPreferences.h"
#include "tests/app/gui/views/ViewsTesting.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QTest>

using namespace vanto;
using namespace vanto::testing;

namespace {

class ControlsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureApplication(); }
    // The shared environment outlives the fixture, so TearDown has to take this pointer back
    // before the preferences member is destroyed.
    void SetUp() override { ViewEnvironment::shared().setPreferences(&preferences); }
    void TearDown() override { ViewEnvironment::shared().setPreferences(nullptr); }

    // Runs the accessible press action, as a screen reader would.
    static void pressAccessibly(QWidget& widget) {
        // Qt's accessibility cache owns the interface, so it is not deleted here.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&widget);
        // A failed ASSERT returns from this helper alone; the calling test runs on and then fails
        // on its run count too.
        ASSERT_TRUE(accessible && accessible->actionInterface());
        accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }

    FakeDesktopPreferences preferences;
};

TEST_F(ControlsTest, KindTileIsATwentyPixelSquareWithRoundedCorners) {
    const KindTile tile{"link", Theme::tint(u"links", false)};
    EXPECT_DOUBLE_EQ(tile.cornerRadius(), 5.4);
    EXPECT_DOUBLE_EQ(tile.symbolSize(), 11);
    const Theme theme = lightTheme();
    const QImage plain = renderAndSave("kind-tile", {20, 20}, [&](QPainter& p) {
        tile.paint(p, {0, 0, 20, 20}, theme);
    });
    // The corner lies outside the radius; the edge midway down is the tint at 0.15.
    EXPECT_EQ(pixelAt(plain, 0, 0).alpha(), 0);
    // 0.15 of 255 is 38.25, hence alpha 38. Column 1 is clear of the symbol, which spans 4.5 to
    // 15.5.
    EXPECT_TRUE(near(pixelAt(plain, 1, 10), QColor(0x00, 0x7A, 0xFF, 38), 2));

    KindTile selected = tile;
    selected.isSelected = true;
    // Selection replaces the tint with white at 0.2 (51 of 255), and the expected pixel is the
    // same in a light and in a dark, increased-contrast theme.
    for (const Theme& any : {lightTheme(), darkTheme({.isDark = true, .increasedContrast = true})}) {
        const QImage image =
            renderAndSave(any.isDark() ? "kind-tile-selected-dark" : "kind-tile-selected", {20, 20}, [&](QPainter& p) {
                selected.paint(p, {0, 0, 20, 20}, any);
            });
        EXPECT_TRUE(near(pixelAt(image, 1, 10), QColor(255, 255, 255, 51), 2));
    }
    // The symbol is drawn in the tint, in an 11-pixel square around the centre.
    const QImage large = render({20, 20}, 2, [&](QPainter& p) { tile.paint(p, {0, 0, 20, 20}, theme); });
    // At scale 2 the image is 40 pixels wide and the symbol's square 22, so it starts at (40 - 22)
    // / 2 = 9. The threshold of 200 passes over the background, whose alpha is about 38, and the
    // symbol's soft edges.
    int tinted = 0;
    for (int y = 0; y < large.height(); ++y)
        for (int x = 0; x < large.width(); ++x)
            if (large.pixelColor(x, y).alpha() > 200) {
                ++tinted;
                EXPECT_TRUE(QRect(9, 9, 22, 22).contains(x, y)) << x << "," << y;
            }
    // Without this count a tile that drew no symbol would pass, as the loop would have nothing to
    // check.
    EXPECT_GT(tinted, 10);
}

// On whole device pixels the square is copied from a picture of it: the pixels of filling it in place.
TEST_F(ControlsTest, AKindTileCopiedFromItsPictureMatchesOneFilledInPlace) {
    const Theme theme = lightTheme();
    for (const bool isSelected : {false, true})
        for (const qreal scale : {1.0, 2.0}) {
            SCOPED_TRACE(::testing::Message() << "selected " << isSelected << ", scale " << scale);
            const KindTile tile{"link", Theme::tint(u"links", false), 20, isSelected};
            // A scale off by a billionth leaves whole pixels: the square is filled in place.
            const auto drawn = [&](qreal nudge) {
                // The margin of 2 stays on whole device pixels at both scales: the square covers 2
                // to 22 at scale 1 and 4 to 44 at scale 2. The nudge moves its far edge by some
                // 0.00000004 of a pixel, too little to change the expected colours.
                return render({24, 24}, scale, [&](QPainter& p) {
                    p.scale(nudge, nudge);
                    tile.paint(p, {2, 2, 20, 20}, theme);
                });
            };
            const QImage copied = drawn(1);
            const QImage filled = drawn(1 + 1e-9);
            // Within one level per channel, compared as stored (premultiplied).
            EXPECT_EQ(differingPixels(copied, filled, 1), 0);
            // Two blank images would match as well, so this makes sure something was drawn. The
            // point is just inside the tile's top edge, above the symbol.
            EXPECT_GT(pixelAt(copied, 12, 3).alpha(), 0);
        }
}

TEST_F(ControlsTest, KeycapPadsItsLabel) {
    const Keycap cap{"Ctrl"};
    const QFontMetricsF metrics(Keycap::font());
    // The padding is 12 across and 2 down in total, on top of the label as measured in the
    // keycap's own font.
    EXPECT_DOUBLE_EQ(cap.sizeHint().width(), metrics.horizontalAdvance("Ctrl") + 12);
    EXPECT_DOUBLE_EQ(cap.sizeHint().height(), metrics.height() + 2);
    const QSizeF size = cap.sizeHint();
    for (const Theme& theme : {lightTheme(), darkTheme()})
        renderAndSave(theme.isDark() ? "keycap-dark" : "keycap", size, [&](QPainter& p) {
            cap.paint(p, {{0, 0}, size}, theme);
        });
}

TEST_F(ControlsTest, ButtonShowsItsShortcutOnlyWhenAskedAndGiven) {
    PopoverButton button("Paste", [] {});
    const struct {
        std::optional<QString> shortcut;
        bool shows;
        std::optional<QString> shown;
    } cases[] = {{"Enter", true, "Enter"}, {std::nullopt, true, std::nullopt}, {"Enter", false, std::nullopt}};
    // The same button goes through all cases, so a later call must also clear what an earlier one
    // showed. The last case leaves no shortcut showing, which the width measured after the loop
    // depends on.
    for (const auto& c : cases) {
        button.setShortcut(c.shortcut, c.shows);
        EXPECT_EQ(button.shownShortcut(), c.shown);
    }
    const qreal titleOnly = button.sizeHint().width();
    button.setShortcut("Enter", true);
    EXPECT_GT(button.sizeHint().width(), titleOnly);
    // The face is 22 high with a margin of 3 above and below it for the focus ring, 28 in all.
    EXPECT_EQ(button.sizeHint().height(), 22 + 2 * 3);
}

TEST_F(ControlsTest, ButtonTooltipIsTheHelpElseTheTitle) {
    PopoverButton button("Open Settings", [] {});
    EXPECT_EQ(button.toolTip(), "Open Settings");
    button.setHelp("Opens the settings window");
    EXPECT_EQ(button.toolTip(), "Opens the settings window");
}

TEST_F(ControlsTest, ButtonRunsItsActionOnlyWhileEnabled) {
    int runs = 0;
    PopoverButton button("Paste", [&] { ++runs; });
    // No layout sizes the button here, and buttonRect, where the clicks are aimed, needs the real
    // size.
    button.resize(button.sizeHint());
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&button);
    EXPECT_EQ(accessible->role(), QAccessible::Button);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Paste");

    QTest::mouseClick(&button, Qt::LeftButton, {}, button.buttonRect().center().toPoint());
    EXPECT_EQ(runs, 1);
    pressAccessibly(button);
    EXPECT_EQ(runs, 2);
    // The focus ring's margin is outside the button's hit area.
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(runs, 2);

    button.setEnabled(false);
    QTest::mouseClick(&button, Qt::LeftButton, {}, button.buttonRect().center().toPoint());
    pressAccessibly(button);
    EXPECT_EQ(runs, 2);
    // The hover fill still follows the pointer.
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QCoreApplication::sendEvent(&button, &enter);
    EXPECT_TRUE(button.isHovered());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&button, &leave);
    EXPECT_FALSE(button.isHovered());
}

TEST_F(ControlsTest, ButtonLooks) {
    const auto draw = [](PopoverButton& button, const QString& name) {
        // Resized on each draw, because a shortcut set since the last one changes the hint. The
        // image returned is the one at scale 1, where widget coordinates are also pixel
        // coordinates.
        button.resize(button.sizeHint());
        const QImage image = render(button, 1);
        save(image, name + "@1x");
        save(render(button, 2), name + "@2x");
        return image;
    };
    PopoverButton plain("Cancel", [] {});
    const QImage enabled = draw(plain, "button");
    plain.setEnabled(false);
    const QImage disabled = draw(plain, "button-disabled");
    // A point 4 in from the left and 11 down, halfway down the 22-high face.
    const QPointF face = plain.buttonRect().topLeft() + QPointF(4, 11);
    // Disabling fades the whole button to 0.45: where the enabled face is opaque, the disabled one
    // must have an alpha between 0.43 and 0.47.
    EXPECT_NEAR(pixelAt(disabled, face.x(), face.y()).alphaF(), 0.45 * pixelAt(enabled, face.x(), face.y()).alphaF(),
                0.02);

    PopoverButton prominent("Paste", [] {});
    prominent.setProminent(true);
    prominent.setShortcut("Enter", true);
    const QImage strong = draw(prominent, "button-prominent");
    // No border and no shadow: the edge is the accent itself, and nothing lies below the button.
    const QRectF button = prominent.buttonRect();
    // Read while the light palette is still in force, since the image it is compared with was
    // drawn under it.
    const QColor accent = QGuiApplication::palette().color(QPalette::Highlight);
    EXPECT_TRUE(near(pixelAt(strong, button.left() + 8, button.top() + 0.2), accent, 3));
    EXPECT_EQ(pixelAt(strong, button.center().x(), button.bottom() + 0.3).alpha(), 0);

    PopoverButton focused("Continue", [] {});
    focused.setFocused(true);
    focused.setShortcut("Ctrl+Enter", true);
    const QImage ring = draw(focused, "button-focused");
    // Half a pixel from the top lies in the 3-pixel margin above the face, where the ring is what
    // can leave an alpha this high.
    EXPECT_GT(pixelAt(ring, focused.width() / 2.0, 0.5).alpha(), 100);
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QCoreApplication::sendEvent(&focused, &enter);
    draw(focused, "button-focused-hovered");

    preferences.setDark(true);
    // The palette belongs to the whole application, unlike the fixture's preferences, so the test
    // puts the default back at its end; otherwise later tests would draw with dark colours.
    QApplication::setPalette(darkTheme().palette());
    draw(plain, "button-disabled-dark");
    plain.setEnabled(true);
    draw(plain, "button-dark");
    draw(prominent, "button-prominent-dark");
    QApplication::setPalette(QPalette());
}

TEST_F(ControlsTest, TapActionMakesAnyWidgetAButton) {
    int runs = 0;
    QWidget target;
    target.resize(24, 24);
    target.setAccessibleName("Close");
    TapAction::attach(target, [&] { ++runs; });
    // The last pixel of the 24 by 24 widget: the whole area takes the click, up to its corner.
    QTest::mouseClick(&target, Qt::LeftButton, {}, QPoint(23, 23));
    EXPECT_EQ(runs, 1);
    QTest::mouseClick(&target, Qt::RightButton, {}, QPoint(12, 12));
    EXPECT_EQ(runs, 1);

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&target);
    EXPECT_EQ(accessible->role(), QAccessible::Button);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Close");
    // Press is the one action offered, though the target is a bare QWidget; the role and the
    // action come from the attached TapAction.
    EXPECT_EQ(accessible->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    pressAccessibly(target);
    EXPECT_EQ(runs, 2);

    // Disabling the widget must stop both routes, the mouse and the accessible press, so the count
    // stays at 2.
    target.setEnabled(false);
    QTest::mouseClick(&target, Qt::LeftButton, {}, QPoint(12, 12));
    pressAccessibly(target);
    EXPECT_EQ(runs, 2);
}

}  // namespace
