/*
 * Copies an image strip by strip under a moving clip, which stays on the last strip afterwards.
 */
#include "app/look/ImageBands.h"

#include <QPainter>

#include <algorithm>

namespace vanto {

void ImageBands::draw(QPainter& painter, const QImage& image, const QRect& area) {
    // 24 image rows are 12 logical pixels at a ratio of 2.
    const qreal band = rows / image.devicePixelRatio();
    for (qreal top = area.top(); top < area.bottom() + 1; top += band) {
        painter.setClipRect(QRectF(area.left(), top, area.width(), std::min(band, area.bottom() + 1 - top)));
        painter.drawImage(0, 0, image);
    }
}

}  // namespace vanto
