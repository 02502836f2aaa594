#include "app/startup/MenuBarIcon.h"

#include "app/base/words/Texts.h"

#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <algorithm>

namespace vanto::MenuBarIcon {

namespace {

// The colour the bundled SVGs are written in, which the drawing replaces.
constexpr const char* svgColor = "#bebebe";
// Sizes a tray asks for, from a 16-pixel panel to a doubled 32-pixel one.
constexpr int sizes[] = {16, 18, 20, 22, 24, 32, 36, 44, 48, 64};
// The rim's width in pixels at 18 pixels, the icon's design size.
constexpr qreal rimWidth = 1.0;

QImage rendered(const QByteArray& svg, const QColor& color, int side) {
    QByteArray colored = svg;
    colored.replace(svgColor, color.name(QColor::HexRgb).toLatin1());
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(colored);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    return image;
}

}  // namespace

QString themeName(bool paused) {
    return paused ? QStringLiteral("app.vanto.Vanto-paused-symbolic") : QStringLiteral("app.vanto.Vanto-symbolic");
}

Colors colors(bool darkDesktop) {
    // Contrast of at least 3:1 against any tray: the glyph against a tray of the desktop's own lightness, the rim
    // against one of the other lightness.
    if (darkDesktop) return {QColor(0xf6, 0xf5, 0xf4), QColor(0x24, 0x24, 0x24)};
    return {QColor(0x24, 0x24, 0x24), QColor(0xf6, 0xf5, 0xf4)};
}

QImage image(bool paused, bool darkDesktop, int side) {
    QFile file(QStringLiteral(":/icons/%1.svg").arg(themeName(paused)));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray svg = file.readAll();
    const Colors chosen = colors(darkDesktop);
    const QImage glyph = rendered(svg, chosen.glyph, side);
    const QImage rim = rendered(svg, chosen.rim, side);

    QImage result(side, side, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    // The rim: the glyph's shape widened in every direction.
    const qreal width = std::max(1.0, rimWidth * side / 18.0);
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx != 0 || dy != 0) painter.drawImage(QPointF(dx * width, dy * width), rim);
    painter.drawImage(0, 0, glyph);
    return result;
}

QIcon icon(bool paused, bool darkDesktop) {
    QIcon icon;
    for (const int side : sizes) icon.addPixmap(QPixmap::fromImage(image(paused, darkDesktop, side)));
    return icon;
}

QString accessibleName(bool paused) {
    return paused ? localized("Vanto, paused") : localized("Vanto");
}

}  // namespace vanto::MenuBarIcon
