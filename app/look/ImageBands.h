#pragma once

#include <QImage>
#include <QRect>

#include <functional>

class QPainter;

namespace vanto {

// Qt 6.4's raster engine splits a fill of about a hundred spans or more over its thread pool and waits for it: a
// repaint taller than that, on this thread, costs wake-ups of the pool's threads. Painting in bands stays under it.
struct ImageBands {
    // Rows a band; an outline has up to four spans a row.
    static constexpr int rows = 24;

    // Runs `paint` once a band of rows of `area` (in logical pixels, `scale` device pixels to one), the painter
    // clipped to the band. Leaves the painter clipped to the last band.
    static void paintClipped(QPainter& painter, const QRectF& area, qreal scale, const std::function<void()>& paint);
    // Copies the part of `image` (placed at the painter's origin) that `area`, in logical pixels, covers.
    static void draw(QPainter& painter, const QImage& image, const QRect& area);
};

}  // namespace vanto
