#pragma once

#include "platform/Screens.h"

namespace vanto {

// Qt's screens and pointer; the active window's frame from _NET_ACTIVE_WINDOW through Qt's own X connection, its
// decorations from _NET_FRAME_EXTENTS. In a Wayland session the pointer counts only while an XWayland window is
// active and the pointer lies on it: only then has it been seen lately, where the user works.
class X11Screens : public Screens {
public:
    std::vector<ScreenInfo> screens() override;
    std::optional<QPoint> pointer() override;
    std::optional<QRect> activeWindowFrame() override;
    std::optional<QRect> activeWindowOuterFrame() override;

private:
    static std::optional<QRect> activeWindow(bool withDecorations);
};

}  // namespace vanto
