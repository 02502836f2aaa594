#include "core/settings/PasteAction.h"

#include "core/support/Localization.h"

namespace vanto::PasteActions {

std::string_view rawValue(PasteAction action) {
    switch (action) {
        case PasteAction::original:
            return "original";
        case PasteAction::plain:
            return "plain";
        case PasteAction::inOrder:
            return "inOrder";
    }
    return "original";
}

std::optional<PasteAction> fromRawValue(std::string_view raw) {
    for (PasteAction action : allCases)
        if (rawValue(action) == raw) return action;
    return std::nullopt;
}

std::string label(PasteAction action, bool plainByDefault) {
    switch (action) {
        case PasteAction::original:
            return Localization::text("Paste");
        case PasteAction::plain:
            return Localization::text(plainByDefault ? "Paste with Formatting" : "Paste as Plain Text");
        case PasteAction::inOrder:
            return Localization::text("Paste in Order");
    }
    return {};
}

TextFormat format(PasteAction action) {
    return action == PasteAction::plain ? TextFormat::plain : TextFormat::original;
}

const PasteKeyMap& defaultKeys() {
    static const PasteKeyMap keys = {{PasteAction::original, ReturnShortcut::returnKey},
                                     {PasteAction::plain, ReturnShortcut::shift},
                                     {PasteAction::inOrder, ReturnShortcut::command}};
    return keys;
}

}  // namespace vanto::PasteActions
