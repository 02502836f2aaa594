#include "core/paste/PasteQueueKeys.h"

namespace vanto::PasteQueueKeys {

Action action(int keyCode, Modifiers modifiers, bool isSynthetic, int vKeyCode, bool destinationIsTerminal) {
    if (isSynthetic || modifiers.option) return Action::ignore;
    if (modifiers.shift) {
        const bool terminalPaste =
            destinationIsTerminal && keyCode == vKeyCode && modifiers.command && !modifiers.control;
        return terminalPaste ? Action::pasted : Action::ignore;
    }
    if (keyCode == escapeKeyCode && !modifiers.command) return modifiers.control ? Action::ignore : Action::stop;
    if (keyCode == vKeyCode && modifiers.command && !modifiers.control) return Action::pasted;
    return Action::ignore;
}

}  // namespace vanto::PasteQueueKeys
