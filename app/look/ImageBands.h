#pragma once

#include <QImage>
#include <QRect>

#include <functional>

class QPainter;

namespace vanto {

// Band copies, and the rule they serve. Qt 6.4's raster engine splits any fill of 96 spans or more (rows, for a plain
// fill; an outline has up to four a row) over the global thread pool and blocks this thread until the pool is done:
// on a busy machine, waking the pool's threads costs more than the rows. So nothing a keystroke repaints fills that
// tall at once:
//  - images are copied in bands (`draw`), as a copy through a clip of many rows is split too;
//  - tall shapes (a surface's outline and border, placeholder art, symbols) are drawn once into cached pictures and
//    copied afterwards (a surface's, a band at a time: `paintClipped`);
//  - the list's scroll bar is drawn lying on its side, where its fills are as few rows as the bar is wide
//    (ListScrollBar).
// PoolFreeRepaintTest fails when a keystroke's repaint of the panel starts a pool thread.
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
