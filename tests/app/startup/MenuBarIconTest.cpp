// The tray icon's SVGs against the icon's geometry drawn with QPainterPath: an 18-point ring tilted by 40 degrees
// (even-odd), with four dots (one with a hole) when running and two pause bars when paused; and the icon drawn
// from them on light and dark trays.
#include "tests/app/startup/StartupTesting.h"

#include "app/startup/MenuBarIcon.h"
#include "tests/support/ContrastRatio.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

using namespace vanto;
using namespace vanto::testing;

namespace {

constexpr int scale = 10;
constexpr int side = 18 * scale;

QPainterPath ring() {
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.moveTo(0, -8.2);
    path.cubicTo(7.15, -4.1, 7.15, 4.1, 0, 8.2);
    path.cubicTo(-7.15, 4.1, -7.15, -4.1, 0, -8.2);
    path.closeSubpath();
    path.moveTo(0, -6.65);
    path.cubicTo(5.95, -3.325, 5.95, 3.325, 0, 6.65);
    path.cubicTo(-5.95, 3.325, -5.95, -3.325, 0, -6.65);
    path.closeSubpath();
    return path;
}

QPainterPath dots() {
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addEllipse(-1.5, -4.9, 3, 3);
    path.addEllipse(-0.96, -4.42, 1, 1);
    path.addEllipse(-1.2, -1.1, 2.4, 2.4);
    path.addEllipse(-0.95, 2.25, 1.9, 1.9);
    return path;
}

QImage blank() {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QImage drawnFromGeometry(bool paused) {
    QImage image = blank();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    painter.save();
    painter.translate(9, 9);
    painter.rotate(40);
    painter.fillPath(ring(), Qt::black);
    if (!paused) painter.fillPath(dots(), Qt::black);
    painter.restore();
    if (paused) {
        QPainterPath bars;
        bars.addRoundedRect(7.1, 6.9, 1.4, 4.2, 0.7, 0.7);
        bars.addRoundedRect(9.5, 6.9, 1.4, 4.2, 0.7, 0.7);
        painter.fillPath(bars, Qt::black);
    }
    return image;
}

QImage renderedSvg(const QString& file) {
    QImage image = blank();
    QSvgRenderer renderer(file);
    EXPECT_TRUE(renderer.isValid()) << file.toStdString();
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

// Pixels covered in one image and not in the other (coverage over half against under half).
int differingPixels(const QImage& a, const QImage& b) {
    int count = 0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if ((qAlpha(a.pixel(x, y)) > 127) != (qAlpha(b.pixel(x, y)) > 127)) ++count;
    return count;
}

int coveredPixels(const QImage& image) {
    return differingPixels(image, blank());
}

class MenuBarIconTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { ensureApplication(); }
};

TEST_P(MenuBarIconTest, TheBundledSvgIsTheGeometry) {
    const bool paused = GetParam();
    const QString file = QStringLiteral(VANTO_RESOURCES "/%1.svg").arg(MenuBarIcon::themeName(paused));
    const QImage expected = drawnFromGeometry(paused);
    const QImage svg = renderedSvg(file);
    ASSERT_GT(coveredPixels(expected), 2000);
    // Anti-aliasing decides a few pixels along the edges differently.
    EXPECT_LT(differingPixels(svg, expected), coveredPixels(expected) / 100);
    svg.save(QStringLiteral("%1.png").arg(MenuBarIcon::themeName(paused)));
    EXPECT_EQ(MenuBarIcon::accessibleName(paused), paused ? "Vanto, paused" : "Vanto");
}

TEST_P(MenuBarIconTest, ReadsOnLightAndDarkTraysInTheDesktopsColours) {
    const bool paused = GetParam();
    const QColor lightTray(0xf2, 0xf2, 0xf2);
    const QColor darkTray(0x2b, 0x2b, 0x2b);
    for (const bool darkDesktop : {false, true}) {
        // The glyph in the desktop's text colour: strong on a tray of the desktop's own lightness.
        const MenuBarIcon::Colors colors = MenuBarIcon::colors(darkDesktop);
        EXPECT_GE(contrastRatio(colors.glyph, darkDesktop ? darkTray : lightTray), 4.5) << darkDesktop;
        const QImage icon = MenuBarIcon::icon(paused, darkDesktop).pixmap(22, 22).toImage();
        ASSERT_EQ(icon.width(), 22);
        for (const QColor& tray : {lightTray, darkTray}) {
            QImage shown(icon.size(), QImage::Format_RGB32);
            shown.fill(tray);
            QPainter(&shown).drawImage(0, 0, icon);
            // Of the pixels the icon covers, a good part (the glyph or its rim, whichever faces the tray) stands out
            // from the tray by 3:1 or more.
            int covered = 0;
            int standing = 0;
            for (int y = 0; y < icon.height(); ++y)
                for (int x = 0; x < icon.width(); ++x) {
                    if (icon.pixelColor(x, y).alphaF() < 0.5) continue;
                    ++covered;
                    if (contrastRatio(shown.pixelColor(x, y), tray) >= 3.0) ++standing;
                }
            ASSERT_GT(covered, 60);
            EXPECT_GE(standing * 4, covered) << "dark desktop " << darkDesktop << ", tray " << tray.name().toStdString()
                                             << ": " << standing << " of " << covered;
            shown.scaled(220, 220).save(
                QStringLiteral("tray-icon-%1-%2-desktop-on-%3.png")
                    .arg(paused ? "paused" : "running", darkDesktop ? "dark" : "light", tray.name().mid(1)));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Paused, MenuBarIconTest, ::testing::Bool());

}  // namespace
