#pragma once

class QString;
class QWindow;

namespace vanto {

// Puts the keyboard focus into one of our windows. X11 sends keys only to the focused window, and a window that the
// window manager does not manage gets the focus only when it is asked for. In a Wayland session the compositor
// decides instead: it gives the keyboard only to a window it manages, and only to one that brings an activation
// token (which the launcher or the desktop handed us). Main thread only.
class KeyboardFocus {
public:
    virtual ~KeyboardFocus() = default;

    // The keyboard comes only through the window manager, to a window that brings an activation token: a window
    // that must have it is a managed one (a Wayland session).
    virtual bool comesThroughWindowManager() const = 0;
    // Hands the window the activation token (_NET_STARTUP_ID): before it is shown, so that the window manager lets it
    // take the keyboard as it maps, or while it shows, which brings it forward. An empty token takes away one the
    // window was given before (a window kept between showings).
    virtual void bringToken(QWindow& window, const QString& activationToken) = 0;
    // Puts the focus into the window at once, where we may (the window must be shown).
    virtual void give(QWindow& window) = 0;
};

}  // namespace vanto
