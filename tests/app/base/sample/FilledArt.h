#pragma once

#include "app/base/sample/SampleArt.h"

#include <QColor>
#include <QPainter>

#include <utility>
#include <vector>

namespace vanto::testing {

// Fills every picture with one colour, and notes which item it drew in which frame.
class FilledArt : public SampleArt {
public:
    static constexpr QRgb colour = 0x336699;

    void draw(const ClipItem& item, QPainter& painter, const QRectF& frame) const override {
        painter.fillRect(frame, QColor::fromRgb(colour));
        drawn.emplace_back(item.id, frame);
    }

    mutable std::vector<std::pair<Uuid, QRectF>> drawn;
};

}  // namespace vanto::testing
