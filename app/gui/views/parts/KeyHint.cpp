#include "app/gui/views/parts/KeyHint.h"

#include <QFontMetricsF>
#include <QPainter>

namespace vanto {

QSizeF KeyHint::sizeHint() const {
    const QFontMetricsF metrics(font());
    return {metrics.horizontalAdvance(text) + 12, metrics.height() + 3};
}

void KeyHint::paint(QPainter& painter, const QRectF& frame, const Theme& theme) const {
    const QRectF cap(frame.center() - QPointF(sizeHint().width(), sizeHint().height()) / 2, sizeHint());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 46));
    painter.drawRoundedRect(cap.translated(0, 0.5), radius, radius);
    painter.setBrush(isSelected ? theme.selectedLabel() : theme.controlBackground());
    painter.drawRoundedRect(cap, radius, radius);
    const qreal width = borderWidth(theme.appearance());
    painter.setPen(QPen(theme.separator(), width));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(cap.adjusted(width / 2, width / 2, -width / 2, -width / 2), radius - width / 2,
                            radius - width / 2);
    painter.setFont(font());
    painter.setPen(isSelected ? theme.selection() : theme.label());
    painter.drawText(cap, Qt::AlignCenter, text);
    painter.restore();
}

}  // namespace vanto
