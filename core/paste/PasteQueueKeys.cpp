#include "core/paste/PasteQueueKeys.h"

namespace vanto::PasteQueueKeys {

Action action(int keyCode, Modifiers modifiers, bool isSynthetic, const PasteKey& pasteKey, int pasteKeyCode) {
    if (isSynthetic || modifiers.option) return Action::ignore;
    const bool isPasteKey = keyCode == pasteKeyCode && modifiers.command == pasteKey.ctrl &&
                            modifiers.shift == pasteKey.shift && !modifiers.control;
    if (isPasteKey) return Action::pasted;
    if (modifiers.shift) return Action::ignore;
    if (keyCode == escapeKeyCode && !modifiers.command) return modifiers.control ? Action::ignore : Action::stop;
    return Action::ignore;
}

}  // namespace vanto::PasteQueueKeys
