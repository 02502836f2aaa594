#pragma once

#include "platform/InputShape.h"

#include <QRegion>

#include <map>

class QWindow;

namespace vanto {

// Records the input region set for each window.
class FakeInputShape : public InputShape {
public:
    void set(QWindow& window, const QRegion& region) override { regions[&window] = region; }

    std::map<const QWindow*, QRegion> regions;
};

}  // namespace vanto
