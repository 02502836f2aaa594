#include "app/gui/look/Keycap.h"

#include <QFontMetricsF>
#include <QPainter>

namespace vanto {

QSizeF Keycap::sizeHint() const {
    const QFontMetricsF metrics(font());
    return {metrics.horizontalAdvance(text) + 2 * horizontalPadding, metrics.height() + 2 * verticalPadding};
}

void Keycap::paint(QPainter& painter, const QRectF& frame, const Theme& theme) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme.fill());
    painter.drawRoundedRect(frame, radius, radius);
    painter.setFont(font());
    painter.setPen(theme.label());
    painter.drawText(frame, Qt::AlignCenter, text);
    painter.restore();
}

}  // namespace vanto
