#include "app/gui/views/item/KindTile.h"

#include "app/gui/look/Symbols.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>

#include <cmath>

namespace vanto {

qreal KindTile::fillOpacity(bool isSelected, const Appearance& appearance) {
    if (isSelected) return 0.2;
    return (appearance.isDark ? 0.24 : 0.15) + (appearance.increasedContrast ? 0.12 : 0);
}

namespace {

void fillRoundedSquare(QPainter& painter, const QRectF& square, qreal radius, const QColor& color) {
    QPainterPath rounded;
    rounded.addRoundedRect(square, radius, radius);
    painter.fillPath(rounded, color);
}

// The rounded square filled once for its size, colour and scale: every row of a keystroke's list draws one.
QPixmap filledSquare(qreal size, qreal radius, const QColor& color, qreal scale) {
    // Sizes and scales in 64ths of a pixel.
    const QString key = QString::asprintf("kindtile:%d:%d:%u:%d", qRound(size * 64), qRound(radius * 64), color.rgba(),
                                          qRound(scale * 64));
    QPixmap square;
    if (QPixmapCache::find(key, &square)) return square;
    square = QPixmap(QSizeF(size * scale, size * scale).toSize());
    square.setDevicePixelRatio(scale);
    square.fill(Qt::transparent);
    QPainter painter(&square);
    painter.setRenderHint(QPainter::Antialiasing);
    fillRoundedSquare(painter, QRectF(0, 0, size, size), radius, color);
    painter.end();
    QPixmapCache::insert(key, square);
    return square;
}

bool isWhole(qreal value) {
    return std::abs(value - std::round(value)) < 1e-6;
}

}  // namespace

void KindTile::paint(QPainter& painter, const QRectF& frame, const Theme& theme) const {
    const QRectF square(frame.center() - QPointF(size, size) / 2, QSizeF(size, size));
    QColor background = isSelected ? theme.selectedLabel() : tint;
    background.setAlphaF(float(background.alphaF() * fillOpacity(isSelected, theme.appearance())));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A square that lands on whole device pixels is copied from its picture, which holds the same pixels.
    const qreal scale = painter.device()->devicePixelRatioF();
    const QTransform& transform = painter.deviceTransform();
    const QPointF corner = transform.map(square.topLeft());
    if (transform.type() <= QTransform::TxScale && qFuzzyCompare(transform.m11(), scale) &&
        qFuzzyCompare(transform.m22(), scale) && isWhole(size * scale) && isWhole(corner.x()) && isWhole(corner.y())) {
        painter.drawPixmap(square.topLeft(), filledSquare(size, cornerRadius(), background, scale));
    } else {
        fillRoundedSquare(painter, square, cornerRadius(), background);
    }
    const qreal side = symbolSize();
    Symbols::paint(painter, QRectF(square.center() - QPointF(side, side) / 2, QSizeF(side, side)), symbol,
                   isSelected ? theme.selectedLabel() : tint);
    painter.restore();
}

}  // namespace vanto
