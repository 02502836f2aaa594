#pragma once

#include <QImage>
#include <QRect>

#include <functional>

class QPainter;

namespace vanto {

// Band copies, and the rule they serve. Qt 6.4's raster engine splits any fill of 96 spans or more (rows, for a plain
// fill; an outline has up to four a row) over the global thread pool and blocks this thread until the pool is done:
// on a busy machine, waking the pool's threads costs more than the rows. So nothing that repaints on a keystroke or a
// copy fills that tall at once:
//  - images are copied in bands (`draw`), as a copy through a clip of many rows is split too;
//  - tall shapes are drawn once into cached pictures and copied afterwards: placeholder art and symbols (once per
//    art, colours, size and scale), a panel surface's shadow, fill and border (the panel, bubbles, toasts, overlays;
//    a band at a time: `paintClipped`), the search field's capsule and focus ring, a kind tile;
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
