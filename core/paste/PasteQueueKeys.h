#pragma once

namespace vanto::PasteQueueKeys {

// What one key press seen during Paste in Order means.

// The Escape key's virtual key code.
inline constexpr int escapeKeyCode = 53;

enum class Action { pasted, stop, ignore };

struct Modifiers {
    // The stored modifier names: Command is Ctrl on Linux, Option is Alt, Control is Super.
    bool command = false;
    bool shift = false;
    bool option = false;
    bool control = false;
};

// `vKeyCode` is the key that types "v" in the current layout. Command-V pastes; in a terminal, whose paste key is
// Ctrl+Shift+V, Command-Shift-V pastes too. Escape alone stops; the application's own keystrokes never count.
Action action(int keyCode, Modifiers modifiers, bool isSynthetic, int vKeyCode, bool destinationIsTerminal);

}  // namespace vanto::PasteQueueKeys
