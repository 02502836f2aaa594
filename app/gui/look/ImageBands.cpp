#include "app/gui/look/ImageBands.h"

#include <QPainter>

#include <algorithm>

namespace vanto {

void ImageBands::paintClipped(QPainter& painter, const QRectF& area, qreal scale, const std::function<void()>& paint) {
    const qreal band = rows / scale;
    for (qreal top = area.top(); top < area.bottom(); top += band) {
        painter.setClipRect(QRectF(area.left(), top, area.width(), std::min(band, area.bottom() - top)));
        paint();
    }
}

void ImageBands::draw(QPainter& painter, const QImage& image, const QRect& area) {
    paintClipped(painter, area, image.devicePixelRatio(), [&] { painter.drawImage(0, 0, image); });
}

}  // namespace vanto
