#pragma once

#include <QPoint>
#include <QRect>

#include <optional>
#include <vector>

namespace vanto {

// One monitor, in Qt's global coordinates: logical pixels, y growing downward.
struct ScreenInfo {
    QRect geometry;
    // Without the desktop's panels and docks.
    QRect availableGeometry;
    // Device pixels per logical pixel.
    qreal devicePixelRatio = 1;

    friend bool operator==(const ScreenInfo&, const ScreenInfo&) = default;
};

// The monitors, the pointer and the active window, as far as placing the panel needs them. Main thread only.
class Screens {
public:
    virtual ~Screens() = default;

    // The primary screen first; empty when the system reports none.
    virtual std::vector<ScreenInfo> screens() = 0;
    // The pointer, in logical pixels; none where its place is not known: in a Wayland session the display server
    // tells us where the pointer was when it last left XWayland's windows, which stays put while it moves over the
    // desktop's own.
    virtual std::optional<QPoint> pointer() = 0;
    // The frame of the active window in device pixels (as X11 counts them); none without an active window.
    virtual std::optional<QRect> activeWindowFrame() = 0;
    // The same window with the window manager's decorations around it, in device pixels: the frame itself when the
    // window manager adds none; none without an active window.
    virtual std::optional<QRect> activeWindowOuterFrame() = 0;
};

}  // namespace vanto
