#pragma once

#include "platform/InputShape.h"

#include <QRegion>

#include <map>

class QWindow;

namespace vanto {

// Records the input region and the shown pixels set for each window.
class FakeInputShape : public InputShape {
public:
    void set(QWindow& window, const QRegion& region) override { regions[&window] = region; }
    void setShown(QWindow& window, const QRegion& devicePixels) override { shown[&window] = devicePixels; }

    std::map<const QWindow*, QRegion> regions;
    std::map<const QWindow*, QRegion> shown;
};

}  // namespace vanto
