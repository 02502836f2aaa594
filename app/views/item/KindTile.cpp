#include "app/views/item/KindTile.h"

#include "app/look/Symbols.h"

#include <QPainter>
#include <QPainterPath>

namespace vanto {

qreal KindTile::fillOpacity(bool isSelected, const Appearance& appearance) {
    if (isSelected) return 0.2;
    return (appearance.isDark ? 0.24 : 0.15) + (appearance.increasedContrast ? 0.12 : 0);
}

void KindTile::paint(QPainter& painter, const QRectF& frame, const Theme& theme) const {
    const QRectF square(frame.center() - QPointF(size, size) / 2, QSizeF(size, size));
    QColor background = isSelected ? theme.selectedLabel() : tint;
    background.setAlphaF(float(background.alphaF() * fillOpacity(isSelected, theme.appearance())));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath rounded;
    rounded.addRoundedRect(square, cornerRadius(), cornerRadius());
    painter.fillPath(rounded, background);
    const qreal side = symbolSize();
    Symbols::paint(painter, QRectF(square.center() - QPointF(side, side) / 2, QSizeF(side, side)), symbol,
                   isSelected ? theme.selectedLabel() : tint);
    painter.restore();
}

}  // namespace vanto
