#pragma once

#include "platform/Screens.h"

#include <QMargins>

namespace vanto {

// Monitors, pointer and active window set by the test.
class FakeScreens : public Screens {
public:
    std::vector<ScreenInfo> screens() override { return monitors; }
    std::optional<QPoint> pointer() override { return pointerAt; }
    std::optional<QRect> activeWindowFrame() override { return activeWindow; }
    std::optional<QRect> activeWindowOuterFrame() override {
        if (!activeWindow) return std::nullopt;
        return activeWindow->marginsAdded(activeWindowDecorations);
    }

    std::vector<ScreenInfo> monitors{{{0, 0, 1440, 900}, {0, 25, 1440, 875}, 1}};
    std::optional<QPoint> pointerAt = QPoint(700, 400);
    std::optional<QRect> activeWindow;
    QMargins activeWindowDecorations;
};

}  // namespace vanto
