#include "app/gui/onboarding/LargeKeycap.h"

#include "app/gui/look/Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace vanto {

namespace {

QFont symbolFont() {
    return Theme::font(24, QFont::Medium);
}

// Room left and right of a name wider than the square cap.
constexpr qreal sidePadding = 14;

}  // namespace

LargeKeycap::LargeKeycap(QString symbol, QWidget* parent) : QWidget(parent), m_symbol(std::move(symbol)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(m_symbol);
}

QSize LargeKeycap::sizeHint() const {
    const qreal textWidth = QFontMetricsF(symbolFont()).horizontalAdvance(m_symbol);
    // One more pixel below for the cap's shadow.
    return {std::max(minimumSide, static_cast<int>(std::ceil(textWidth + 2 * sidePadding))), minimumSide + 1};
}

void LargeKeycap::paintEvent(QPaintEvent*) {
    const Theme theme = Theme::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF cap(0.5, 0.5, width() - 1.0, minimumSide - 1.0);
    QPainterPath outline;
    outline.addRoundedRect(cap, radius, radius);
    painter.fillPath(outline.translated(0, 1), QColor(0, 0, 0, 46));
    painter.fillPath(outline, theme.controlBackground());
    painter.setPen(QPen(theme.separator(), 0.5));
    painter.drawPath(outline);
    painter.setPen(theme.label());
    painter.setFont(symbolFont());
    painter.drawText(cap, Qt::AlignCenter, m_symbol);
}

}  // namespace vanto
