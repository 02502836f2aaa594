#include "app/gui/look/OuterShadow.h"
#include "app/gui/look/PanelBackground.h"
#include "app/gui/look/PanelShape.h"
#include "app/gui/look/PanelSurface.h"
#include "app/gui/look/ViewEnvironment.h"
#include "platform/fake/FakeDesktopPreferences.h"
#include "platform/fake/FakeInputShape.h"
#include "tests/app/gui/views/ViewsTesting.h"
#include "tests/support/ContrastRatio.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QWindow>

#include <cmath>

using namespace vanto;
using namespace vanto::testing;

namespace {

class ChromeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureApplication(); }
    void SetUp() override {
        ViewEnvironment::shared().setPreferences(&preferences);
        ViewEnvironment::shared().setInputShape(&inputShape);
    }
    void TearDown() override {
        ViewEnvironment::shared().setPreferences(nullptr);
        ViewEnvironment::shared().setInputShape(nullptr);
    }

    FakeDesktopPreferences preferences;
    FakeInputShape inputShape;
};

TEST_F(ChromeTest, CornerRadiusIsClampedToHalfTheHeight) {
    const struct {
        qreal cornerRadius;
        QRectF rect;
        qreal radius;
    } cases[] = {
        {22, {0, 0, 200, 40}, 20}, {22, {0, 0, 200, 44}, 22}, {22, {0, 0, 200, 300}, 22},
        {12, {0, 0, 200, 10}, 5},  {0, {0, 0, 200, 40}, 0},
    };
    for (const auto& c : cases) {
        const PanelShape shape{c.cornerRadius};
        EXPECT_DOUBLE_EQ(shape.radius(c.rect), c.radius) << c.cornerRadius << " " << c.rect.height();
        // The outline always spans the whole rectangle.
        EXPECT_EQ(shape.path(c.rect).boundingRect(), c.rect);
    }
    // A 40-high panel has semicircular ends.
    const QPainterPath pill = PanelShape{22}.path({0, 0, 200, 40});
    EXPECT_TRUE(pill.contains(QPointF(0.5, 20)));
    EXPECT_FALSE(pill.contains(QPointF(3, 3)));
    EXPECT_TRUE(pill.contains(QPointF(20, 0.5)));
}

TEST_F(ChromeTest, ShadowLiesOnlyOutsideTheOutline) {
    const OuterShadow shadow{PanelShape{16}};
    const QRectF outline(OuterShadow::margin, OuterShadow::margin, 160, 80);
    const QSizeF size = outline.size() + QSizeF(2, 2) * OuterShadow::margin;
    const QImage image = renderAndSave("outer-shadow", size, [&](QPainter& p) { shadow.paint(p, outline); });
    // Every pixel wholly inside the outline.
    const QPainterPath inside = PanelShape{14}.path(outline.adjusted(2, 2, -2, -2));
    for (int x = int(outline.left()); x < int(outline.right()); ++x)
        for (int y = int(outline.top()); y < int(outline.bottom()); ++y)
            if (inside.contains(QPointF(x, y))) {
                ASSERT_EQ(pixelAt(image, x, y).alpha(), 0) << x << "," << y;
            }
    // The shadow falls below the panel, fading out before the margin ends.
    EXPECT_GT(pixelAt(image, outline.center().x(), outline.bottom() + 4).alpha(), 20);
    EXPECT_LT(pixelAt(image, outline.center().x(), outline.top() - 8).alpha(),
              pixelAt(image, outline.center().x(), outline.bottom() + 8).alpha());
    EXPECT_EQ(pixelAt(image, 0.5, 0.5).alpha(), 0);

    // At scale 2 too.
    const QImage fine = render(size, 2, [&](QPainter& p) { shadow.paint(p, outline); });
    EXPECT_EQ(pixelAt(fine, outline.left() + 0.5, outline.center().y()).alpha(), 0);
    EXPECT_GT(pixelAt(fine, outline.center().x(), outline.bottom() + 4).alpha(), 20);
}

TEST_F(ChromeTest, BackgroundVariantFollowsTheCompositor) {
    EXPECT_EQ(PanelBackground::variant({}), PanelBackground::Variant::material);
    EXPECT_EQ(PanelBackground::variant({.reducedTransparency = true}), PanelBackground::Variant::solid);
    const PanelBackground background{PanelShape{12}};
    EXPECT_TRUE(background.shadow({}).has_value());
    EXPECT_EQ(background.shadow({})->opacity, 0.3);
    EXPECT_FALSE(background.shadow({.reducedTransparency = true}).has_value());
}

TEST_F(ChromeTest, TheTranslucentFillLetsOnlyAFaintTraceOfWhatIsBehindThrough) {
    // Nothing blurs what lies behind a window on X11: text behind the panel must not compete with the panel's own.
    // Over black and over white, the fill differs by no more than 1.1:1 in either theme.
    for (const Theme& theme : {lightTheme(), darkTheme()}) {
        QColor fill = theme.solidBackground();
        fill.setAlphaF(float(PanelBackground::materialOpacity));
        const auto over = [&](const QColor& behind) {
            QImage image(1, 1, QImage::Format_RGB32);
            image.fill(behind);
            QPainter(&image).fillRect(0, 0, 1, 1, fill);
            return image.pixelColor(0, 0);
        };
        EXPECT_LE(contrastRatio(over(Qt::black), over(Qt::white)), 1.1) << theme.appearance().isDark;
    }
}

TEST_F(ChromeTest, IncreasedContrastThickensTheBorder) {
    const PanelBackground background{PanelShape{12}};
    const QRectF outline(0, 0, 120, 60);
    const struct {
        Appearance appearance;
        qreal width;
        bool strong;
    } cases[] = {{{.reducedTransparency = true}, 0.5, false},
                 {{.increasedContrast = true, .reducedTransparency = true}, 1.5, true}};
    for (const auto& c : cases) {
        const Theme theme = lightTheme(c.appearance);
        const PanelBackground::Border border = PanelBackground::border(theme);
        EXPECT_EQ(border.width, c.width);
        EXPECT_EQ(border.color, c.strong ? theme.secondaryLabel() : theme.separator());
        const QImage image = render(outline.size(), 2, [&](QPainter& p) {
            background.paintBackground(p, outline, theme);
            background.paintBorder(p, outline, theme);
        });
        // 1.25 pixels in from the straight left edge: border only when it is 1.5 wide.
        const QColor inside = pixelAt(image, 1.25, 30);
        const QColor middle = pixelAt(image, 60, 30);
        EXPECT_EQ(inside != middle, c.strong);
        EXPECT_EQ(middle, theme.solidBackground());
        // The border lies inside the outline: nothing outside it.
        EXPECT_EQ(pixelAt(image, 0.25, 0.25).alpha(), 0);
    }
}

// The surface skips the border's image where the border leaves it clear: at every scale, shape and width that is
// clear, and the border's line lies just outside it.
TEST_F(ChromeTest, TheBorderLeavesItsInsideClear) {
    const QRectF outline(16, 16, 320, 180);
    const PanelShape::Arrow arrow{.edge = PanelShape::Arrow::Edge::right, .y = 40};
    for (const PanelShape& shape : {PanelShape{22}, PanelShape{22, arrow}, PanelShape{6}, PanelShape{200}})
        for (const bool contrast : {false, true})
            for (const qreal scale : {1.0, 1.5, 2.0}) {
                const PanelBackground background{shape};
                const Theme theme = lightTheme({.increasedContrast = contrast});
                const QImage image =
                    render(QSizeF(352, 212), scale, [&](QPainter& p) { background.paintBorder(p, outline, theme); });
                const QRegion inside = background.insideBorder(outline, theme);
                ASSERT_FALSE(inside.isEmpty());
                // Every device pixel that a rectangle of it touches.
                int drawn = 0;
                for (const QRect& rect : inside)
                    for (int y = int(rect.top() * scale); y < int(std::ceil((rect.bottom() + 1) * scale)); ++y)
                        for (int x = int(rect.left() * scale); x < int(std::ceil((rect.right() + 1) * scale)); ++x)
                            drawn += image.pixelColor(x, y).alpha() != 0;
                EXPECT_EQ(drawn, 0) << shape.cornerRadius << " " << contrast << " " << scale;
                const qreal width = PanelBackground::border(theme).width;
                EXPECT_GT(pixelAt(image, outline.left() + width / 2, outline.center().y()).alpha(), 0);
            }
}

TEST_F(ChromeTest, SurfacesInEveryVariant) {
    for (const bool dark : {false, true})
        for (const bool solid : {false, true})
            for (const bool contrast : {false, true}) {
                preferences.setDark(dark);
                preferences.setReducedTransparency(solid);
                preferences.setIncreasedContrast(contrast);
                QApplication::setPalette(dark ? darkTheme().palette() : lightTheme().palette());
                PanelSurface surface(14);
                auto* label = new QLabel("Copied to the clipboard");
                label->setContentsMargins(12, 12, 12, 12);
                surface.setContent(label);
                surface.resize(surface.sizeHint());
                const QString name =
                    QString("panel-%1-%2%3")
                        .arg(dark ? "dark" : "light", solid ? "solid" : "material", contrast ? "-contrast" : "");
                const QImage image = render(surface, 1);
                save(image, name + "@1x");
                save(render(surface, 2), name + "@2x");
                const QColor fill = pixelAt(image, surface.outline().center().x(), surface.outline().top() + 3);
                EXPECT_EQ(fill.alpha(), solid ? 255 : qRound(255 * PanelBackground::materialOpacity));
            }
    QApplication::setPalette(QPalette());
}

TEST_F(ChromeTest, WindowsTakeClicksOnlyInsideTheOutline) {
    PanelSurface surface(14);
    surface.makeTranslucent();
    surface.setContent(new QLabel("Toast"));
    surface.resize(200, 110);
    surface.show();
    const QRegion outline = surface.background().shape.region(surface.outline());
    ASSERT_TRUE(surface.windowHandle());
    EXPECT_EQ(inputShape.regions[surface.windowHandle()], outline);
    EXPECT_TRUE(surface.mask().isEmpty());

    // Without a compositor the window is cut to the outline, in device pixels, and takes clicks wherever it shows.
    preferences.setReducedTransparency(true);
    EXPECT_EQ(inputShape.shown[surface.windowHandle()], outline);
    EXPECT_TRUE(surface.mask().isEmpty());
    EXPECT_TRUE(inputShape.regions[surface.windowHandle()].isEmpty());
    EXPECT_FALSE(outline.contains(QPoint(5, 5)));
    EXPECT_TRUE(outline.contains(surface.outline().center().toPoint()));
    preferences.setReducedTransparency(false);
    EXPECT_TRUE(inputShape.shown[surface.windowHandle()].isEmpty());

    // Where nothing shapes windows in device pixels, Qt cuts it in logical ones.
    ViewEnvironment::shared().setInputShape(nullptr);
    preferences.setReducedTransparency(true);
    EXPECT_EQ(surface.mask(), outline);
}

// Without a compositor a window's outline is drawn as its cut keeps it: every pixel the cut keeps is opaque and every
// other one clear, at one and two device pixels a pixel, so that no half-covered pixel at the edge shows dark.
TEST_F(ChromeTest, ACutWindowIsOpaqueExactlyWhereTheCutKeepsIt) {
    preferences.setReducedTransparency(true);
    for (const std::optional<PanelShape::Arrow> arrow : {std::optional<PanelShape::Arrow>(), {{.y = 40}}}) {
        const PanelBackground background{.shape = {14, arrow}, .cutsWindow = true};
        const QRectF outline(32, 32, 160, 90);
        for (const qreal scale : {1.0, 2.0}) {
            const QImage image = render(
                outline.size() + QSizeF(64, 64), scale,
                [&](QPainter& painter) {
                    background.paintBackground(painter, outline, Theme::current());
                    background.paintBorder(painter, outline, Theme::current());
                },
                Qt::transparent);
            const QRegion kept = background.shape.region(outline, scale);
            int wrong = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    wrong += (qAlpha(image.pixel(x, y)) == 255) != kept.contains(QPoint(x, y));
            EXPECT_EQ(wrong, 0) << scale << (arrow ? " with an arrow" : "");
            EXPECT_GT(kept.boundingRect().width(), 150 * scale);
        }
    }
}

TEST_F(ChromeTest, ASurfaceFillingAnotherWindowShapesThatWindow) {
    // As an overlay panel holds a toast or a preview card.
    QWidget window(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    window.setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* surface = new PanelSurface(14);
    surface->setContent(new QLabel("Toast"));
    layout->addWidget(surface);
    window.resize(200, 110);
    window.show();
    const QRegion outline = surface->background().shape.region(surface->outline());
    ASSERT_TRUE(window.windowHandle());
    EXPECT_EQ(inputShape.regions[window.windowHandle()], outline);

    preferences.setReducedTransparency(true);
    EXPECT_EQ(inputShape.shown[window.windowHandle()], outline);
    window.resize(240, 130);
    QCoreApplication::processEvents();
    EXPECT_EQ(inputShape.shown[window.windowHandle()], surface->background().shape.region(surface->outline()));
}

}  // namespace
