#include "app/gui/views/list/ListScrollBar.h"

#include "app/gui/look/ImageBands.h"

#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QStylePainter>

namespace vanto {

namespace {

// Rows become columns (of 32-bit pixels).
QImage transposed(const QImage& image) {
    QImage out(image.height(), image.width(), image.format());
    out.setDevicePixelRatio(image.devicePixelRatio());
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) row[x] = reinterpret_cast<const QRgb*>(image.constScanLine(x))[y];
    }
    return out;
}

}  // namespace

ListScrollBar::ListScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {}

ListScrollBar::Look ListScrollBar::look() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return {style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
            value() == minimum(), value() == maximum()};
}

void ListScrollBar::sliderChange(SliderChange change) {
    const Look now = look();
    if (!m_hasPainted || now.isAtStart != m_painted.isAtStart || now.isAtEnd != m_painted.isAtEnd) {
        QScrollBar::sliderChange(change);
    } else if (now.handle != m_painted.handle) {
        // A pixel around each, for styles that draw the handle's edge just outside it.
        update(QRegion(m_painted.handle.adjusted(-1, -1, 1, 1)) + QRegion(now.handle.adjusted(-1, -1, 1, 1)));
    }
}

void ListScrollBar::paintEvent(QPaintEvent* event) {
    m_painted = look();
    m_hasPainted = true;
    // Hover, presses and a dragged handle are QScrollBar's own to draw.
    if (underMouse() || isSliderDown()) {
        QScrollBar::paintEvent(event);
        return;
    }
    // Painted as QScrollBar paints itself: a style painter, with the style's hints.
    QStylePainter painter(this);
    QStyleOptionSlider option;
    initStyleOption(&option);
    constexpr QStyle::SubControls arrows = QStyle::SC_ScrollBarSubLine | QStyle::SC_ScrollBarAddLine;
    // Transposed, each fill's rows are as few as the bar is wide, and lines and rectangles keep their pixels (the
    // arrows' pictures would not: they are drawn upright, last, as the style draws them). Under a clip rectangle Qt
    // draws thin lines into the image's pixels directly instead of as spans to fill, one a pixel.
    const qreal scale = painter.paintEngine()->paintDevice()->devicePixelRatio();
    QImage lying(QSize(height(), width()) * scale, QImage::Format_ARGB32_Premultiplied);
    lying.setDevicePixelRatio(scale);
    lying.fill(Qt::transparent);
    {
        QStylePainter onSide(&lying, this);
        onSide.setClipRect(QRect(QPoint(), lying.deviceIndependentSize().toSize()));
        onSide.setTransform(QTransform(0, 1, 1, 0, 0, 0));
        option.subControls = QStyle::SC_All & ~arrows;
        onSide.drawComplexControl(QStyle::CC_ScrollBar, option);
    }
    const QImage upright = transposed(lying);
    for (const QRect& part : event->region()) ImageBands::draw(painter, upright, part);
    painter.setClipping(false);
    option.subControls = arrows;
    painter.drawComplexControl(QStyle::CC_ScrollBar, option);
}

}  // namespace vanto
