#pragma once

#include <QRegion>

class QWindow;

namespace vanto {

// Where a window takes pointer input. Outside the region clicks go to whatever lies below, while the window
// still draws there (a panel's shadow). Main thread only.
class InputShape {
public:
    virtual ~InputShape() = default;

    // `region` in the window's logical coordinates; an empty region gives the whole window back its input.
    virtual void set(QWindow& window, const QRegion& region) = 0;
};

}  // namespace vanto
