#pragma once

#include "platform/Screens.h"

namespace vanto {

// Qt's screens and pointer; the active window's frame from _NET_ACTIVE_WINDOW through Qt's own X connection.
class X11Screens : public Screens {
public:
    std::vector<ScreenInfo> screens() override;
    QPoint pointer() override;
    std::optional<QRect> activeWindowFrame() override;
};

}  // namespace vanto
