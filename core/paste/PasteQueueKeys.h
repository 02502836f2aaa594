#pragma once

#include "core/paste/PasteKey.h"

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

// `pasteKey` is the key that pastes into the destination (Ctrl+V, Ctrl+Shift+V, Shift+Insert) and `pasteKeyCode` its
// key's code in the current layout: only that key with exactly its modifiers pastes, for any other lands in the
// destination as something else (Ctrl+V in a terminal types a control character). Escape alone stops; the
// application's own keystrokes never count.
Action action(int keyCode, Modifiers modifiers, bool isSynthetic, const PasteKey& pasteKey, int pasteKeyCode);

}  // namespace vanto::PasteQueueKeys
