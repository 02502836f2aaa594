#pragma once

class QWindow;

namespace vanto {

// Puts the keyboard focus into one of our windows at once. X11 sends keys only to the focused window, and a window
// that the window manager does not manage gets the focus only when it is asked for. Main thread only.
class KeyboardFocus {
public:
    virtual ~KeyboardFocus() = default;

    // The window must be shown.
    virtual void give(QWindow& window) = 0;
};

}  // namespace vanto
