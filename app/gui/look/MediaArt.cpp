#include "app/gui/look/MediaArt.h"

#include "app/gui/look/DarkModeImageDimming.h"

#include <QCache>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vanto {

namespace {

QColor withAlpha(QColor color, qreal alpha) {
    color.setAlphaF(float(color.alphaF() * alpha));
    return color;
}

// A rectangle with its top corners rounded and its bottom corners square.
QPainterPath topRounded(const QRectF& rect, qreal radius) {
    const qreal r = std::min({radius, rect.width() / 2, rect.height()});
    QPainterPath path;
    path.moveTo(rect.left(), rect.bottom());
    path.lineTo(rect.left(), rect.top() + r);
    path.arcTo(rect.left(), rect.top(), 2 * r, 2 * r, 180, -90);
    path.lineTo(rect.right() - r, rect.top());
    path.arcTo(rect.right() - 2 * r, rect.top(), 2 * r, 2 * r, 90, -90);
    path.lineTo(rect.right(), rect.bottom());
    path.closeSubpath();
    return path;
}

void fillCapsule(QPainter& painter, const QRectF& rect, const QColor& color) {
    const qreal r = std::min(rect.width(), rect.height()) / 2;
    painter.setBrush(color);
    painter.drawRoundedRect(rect, r, r);
}

void fillRounded(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color) {
    painter.setBrush(color);
    painter.drawRoundedRect(rect, radius, radius);
}

// A soft shadow without a blur: a few widening, faint copies of the shape under it. The pictures' shapes reach
// the bottom edge, where the frame cuts them off, so fully rounded copies do.
void softShadow(QPainter& painter, const QRectF& rect, qreal cornerRadius, qreal radius, qreal offsetY, qreal opacity,
                bool isDark) {
    constexpr int steps = 3;
    painter.setBrush(DarkModeImageDimming::applied(withAlpha(Qt::black, opacity / steps), isDark));
    for (int step = steps; step >= 1; --step) {
        const qreal grow = radius * step / steps;
        painter.drawRoundedRect(rect.adjusted(-grow, -grow + offsetY, grow, grow + offsetY), cornerRadius + grow,
                                cornerRadius + grow);
    }
}

// Everything a rendering depends on.
struct RenderingKey {
    MediaInfo::Art art;
    QRgba64 background;
    QRgba64 window;
    std::vector<QRgba64> blocks;
    QRgba64 accent;
    bool isDark;
    QSize pixels;
    qreal scale;

    friend bool operator==(const RenderingKey&, const RenderingKey&) = default;
};

size_t qHash(const RenderingKey& key, size_t seed = 0) {
    seed = qHashMulti(seed, int(key.art), quint64(key.background), quint64(key.window), quint64(key.accent), key.isDark,
                      key.pixels.width(), key.pixels.height(), key.scale);
    for (const QRgba64 block : key.blocks) seed = qHashMulti(seed, quint64(block));
    return seed;
}

QRgba64 rgba(const QColor& color) {
    return color.rgba64();
}

// A few strips' worth of renderings.
QCache<RenderingKey, QPixmap>& renderings() {
    static QCache<RenderingKey, QPixmap> cache(8 * 1024 * 1024);
    return cache;
}

}  // namespace

void MediaArt::paint(QPainter& painter, const QRectF& frame, const Theme& theme) const {
    const qreal scale = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize pixels(int(std::ceil(frame.width() * scale)), int(std::ceil(frame.height() * scale)));
    if (pixels.isEmpty()) return;
    RenderingKey key{
        art, rgba(palette.background), rgba(palette.window), {}, rgba(theme.accent()), theme.isDark(), pixels, scale};
    for (const QColor& block : palette.blocks) key.blocks.push_back(rgba(block));
    if (const QPixmap* cached = renderings().object(key)) {
        painter.drawPixmap(frame.topLeft(), *cached);
        return;
    }
    QPixmap pixmap(pixels);
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    {
        QPainter picture(&pixmap);
        draw(picture, QRectF(QPointF(), frame.size()), theme);
    }
    painter.drawPixmap(frame.topLeft(), pixmap);
    renderings().insert(key, new QPixmap(pixmap), qsizetype(pixels.width()) * pixels.height() * 4);
}

void MediaArt::draw(QPainter& painter, const QRectF& frame, const Theme& theme) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setClipRect(frame, Qt::IntersectClip);
    painter.fillRect(frame, DarkModeImageDimming::applied(palette.background, theme.isDark()));
    switch (art) {
        case MediaInfo::Art::window: paintWindow(painter, frame, theme); break;
        case MediaInfo::Art::photo:
        case MediaInfo::Art::animatedImage:
        case MediaInfo::Art::video: paintLandscape(painter, frame, theme); break;
        case MediaInfo::Art::document: paintPage(painter, frame, theme); break;
    }
    painter.restore();
}

void MediaArt::paintWindow(QPainter& painter, const QRectF& frame, const Theme& theme) const {
    const bool dark = theme.isDark();
    const auto dim = [dark](const QColor& color) { return DarkModeImageDimming::applied(color, dark); };
    const qreal W = frame.width(), H = frame.height(), u = em(W);
    const QRectF window(frame.left() + 0.1 * W, frame.top() + 0.14 * H, 0.8 * W, 0.86 * H);
    softShadow(painter, window, 0.6 * u, 0.6 * u, 0.4 * u, 0.2, dark);
    painter.fillPath(topRounded(window, 0.6 * u), dim(palette.window));

    const QColor gray = theme.system(Theme::SystemColor::gray);
    // Title bar with the three window buttons; it shares the window's rounded top.
    const QRectF titleBar(window.left(), window.top(), window.width(), 1.4 * u);
    painter.fillPath(topRounded(titleBar, 0.6 * u), dim(withAlpha(gray, 0.16)));
    const Theme::SystemColor buttons[] = {Theme::SystemColor::red, Theme::SystemColor::yellow,
                                          Theme::SystemColor::green};
    qreal x = titleBar.left() + 0.6 * u;
    for (const Theme::SystemColor button : buttons) {
        painter.setBrush(dim(withAlpha(theme.system(button), 0.85)));
        painter.drawEllipse(QRectF(x, titleBar.center().y() - 0.25 * u, 0.5 * u, 0.5 * u));
        x += 0.5 * u + 0.3 * u;
    }

    // Body: a column of text lines beside the content blocks.
    const QRectF inner = QRectF(window.left(), titleBar.bottom(), window.width(), window.bottom() - titleBar.bottom())
                             .adjusted(0.6 * u, 0.6 * u, -0.6 * u, -0.6 * u);
    const qreal columnWidth = 0.8 * 0.22 * W;
    const qreal lineHeight = 0.45 * u;
    const std::pair<qreal, QColor> lines[] = {{columnWidth, withAlpha(gray, 0.35)},
                                              {2 * u, withAlpha(gray, 0.35)},
                                              {2.4 * u, withAlpha(theme.accent(), 0.6)}};
    qreal y = inner.top();
    for (const auto& [width, color] : lines) {
        fillCapsule(painter, QRectF(inner.left(), y, width, lineHeight), dim(color));
        y += lineHeight + 0.45 * u;
    }
    const auto count = qreal(palette.blocks.size());
    if (count > 0) {
        const qreal spacing = 0.5 * u;
        const qreal left = inner.left() + columnWidth + 0.6 * u;
        const qreal width = std::max<qreal>(0, (inner.right() - left - (count - 1) * spacing) / count);
        qreal blockX = left;
        for (const QColor& color : palette.blocks) {
            fillRounded(painter, QRectF(blockX, inner.top(), width, inner.height()), 0.4 * u, dim(color));
            blockX += width + spacing;
        }
    }
}

void MediaArt::paintLandscape(QPainter& painter, const QRectF& frame, const Theme& theme) const {
    const bool dark = theme.isDark();
    const qreal W = frame.width(), H = frame.height(), u = em(W);
    const QPointF origin = frame.topLeft();
    const qreal sun = 2.4 * u;
    painter.setBrush(DarkModeImageDimming::applied(withAlpha(Qt::white, 0.85), dark));
    painter.drawEllipse(QRectF(origin + QPointF(0.8 * W - sun, 0.18 * H), QSizeF(sun, sun)));
    painter.setBrush(DarkModeImageDimming::applied(palette.block(0, theme), dark));
    painter.drawEllipse(QRectF(origin + QPointF(-0.15 * W, 0.6 * H), QSizeF(1.15 * W, 0.75 * H)));
    painter.setBrush(DarkModeImageDimming::applied(palette.block(1, theme), dark));
    painter.drawEllipse(QRectF(origin + QPointF(0.3 * W, 0.65 * H), QSizeF(0.95 * W, 0.8 * H)));
}

void MediaArt::paintPage(QPainter& painter, const QRectF& frame, const Theme& theme) const {
    const bool dark = theme.isDark();
    const auto dim = [dark](const QColor& color) { return DarkModeImageDimming::applied(color, dark); };
    const qreal W = frame.width(), H = frame.height(), u = em(W);
    const qreal P = 0.52 * W;
    const QRectF page(frame.left() + 0.24 * W, frame.top() + 0.1 * H, P, 0.9 * H);
    const QPainterPath sheet = topRounded(page, 0.3 * u);
    softShadow(painter, page, 0.3 * u, 0.5 * u, 0.3 * u, 0.15, dark);
    painter.fillPath(sheet, dim(Qt::white));

    const QColor gray = theme.system(Theme::SystemColor::gray);
    const QRectF content = page.adjusted(u, u, -u, -u);
    qreal y = content.top();
    fillCapsule(painter, QRectF(content.left(), y, 0.6 * P, 0.9 * u), dim(palette.block(0, theme)));
    y += 0.9 * u + 0.5 * u;
    for (const qreal width : {content.width(), 0.9 * P, 0.75 * P}) {
        fillCapsule(painter, QRectF(content.left(), y, width, 0.4 * u), dim(withAlpha(gray, 0.35)));
        y += 0.4 * u + 0.5 * u;
    }
    fillRounded(painter, QRectF(content.left(), y, content.width(), std::max<qreal>(0, content.bottom() - y)), 0.3 * u,
                dim(withAlpha(gray, 0.12)));
}

}  // namespace vanto
