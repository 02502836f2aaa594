#pragma once

#include "core/model/ClipItem.h"

#include <QRectF>

class QPainter;

namespace vanto {

// Draws the picture a sample media item stands for. The sample histories render their media to PNG pictures and
// PDF pages with it; what the pictures look like is the GUI's look, which the program hands in.
class SampleArt {
public:
    virtual ~SampleArt() = default;
    // Fills `frame` with the picture of `item`, a media item.
    virtual void draw(const ClipItem& item, QPainter& painter, const QRectF& frame) const = 0;
};

}  // namespace vanto
