#pragma once

#include <QString>

namespace vanto::DesktopSession {

// A Wayland session (XDG_SESSION_TYPE): Vanto's windows live under XWayland, where keys, key grabs and the pointer
// reach it only over XWayland's windows, and the compositor gives one of them the keyboard only when it brings an
// activation token.
bool isWayland();
// Where the running desktop's own settings bind a command to a key, in its words; empty where that is not known.
QString customShortcutSettings();

}  // namespace vanto::DesktopSession
