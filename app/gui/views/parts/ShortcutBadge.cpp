#include "app/gui/views/parts/ShortcutBadge.h"

#include "app/gui/look/Symbols.h"

#include <QFontMetricsF>
#include <QPainter>

namespace vanto {

namespace {

constexpr qreal symbolSize = 9;
constexpr qreal spacing = 3;
constexpr qreal horizontalPadding = 6;
constexpr qreal verticalPadding = 1;

}  // namespace

QSizeF ShortcutBadge::sizeHint() const {
    const QFontMetricsF metrics(font());
    qreal width = metrics.horizontalAdvance(text);
    if (systemImage) width += symbolSize + spacing;
    return {width + 2 * horizontalPadding, metrics.height() + 2 * verticalPadding};
}

void ShortcutBadge::paint(QPainter& painter, const QRectF& frame, const Theme& theme) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor background = isSelected ? theme.selectedLabel() : theme.fill();
    if (isSelected) background.setAlphaF(background.alphaF() * 0.22f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(background);
    painter.drawRoundedRect(frame, radius, radius);
    const QColor foreground = isSelected ? theme.selectedLabel() : theme.label();
    const qreal contentWidth = sizeHint().width() - 2 * horizontalPadding;
    qreal x = frame.center().x() - contentWidth / 2;
    if (systemImage) {
        Symbols::paint(painter, QRectF(x, frame.center().y() - symbolSize / 2, symbolSize, symbolSize), *systemImage,
                       foreground);
        x += symbolSize + spacing;
    }
    painter.setFont(font());
    painter.setPen(foreground);
    painter.drawText(QRectF(x, frame.top(), frame.right() - x, frame.height()), Qt::AlignVCenter | Qt::AlignLeft, text);
    painter.restore();
}

}  // namespace vanto
