#pragma once

#include "app/gui/look/MediaPalette.h"
#include "app/gui/look/Theme.h"
#include "core/model/MediaInfo.h"

#include <QRectF>

class QPainter;

namespace vanto {

// The drawn stand-in for a media item without a thumbnail: a window mock-up for screenshots, a landscape for
// photos, animated images and videos, a page for documents. Every length follows the frame (em = width / 20.2).
// Dimmed in the dark. Hidden from assistive technology.
struct MediaArt {
    MediaInfo::Art art = MediaInfo::Art::photo;
    MediaPalette palette;

    static qreal em(qreal width) { return width / 20.2; }

    // Fills `frame` with the picture, rendered once per art, colours, size and device scale and then copied: Qt
    // fills larger anti-aliased shapes on several threads, which made drawing the vectors every time cost far
    // more than the copy.
    void paint(QPainter& painter, const QRectF& frame, const Theme& theme) const;
    // The vector drawing itself, clipped to `frame` (for renderings at any size, such as documents).
    void draw(QPainter& painter, const QRectF& frame, const Theme& theme) const;

private:
    void paintWindow(QPainter& painter, const QRectF& frame, const Theme& theme) const;
    void paintLandscape(QPainter& painter, const QRectF& frame, const Theme& theme) const;
    void paintPage(QPainter& painter, const QRectF& frame, const Theme& theme) const;
};

}  // namespace vanto
