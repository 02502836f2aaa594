#include "core/settings/ReturnShortcut.h"

#include "core/settings/KeyNames.h"
#include "core/settings/ModifierFlags.h"

namespace vanto::ReturnShortcuts {

std::string_view rawValue(ReturnShortcut shortcut) {
    switch (shortcut) {
        case ReturnShortcut::returnKey:
            return "returnKey";
        case ReturnShortcut::shift:
            return "shift";
        case ReturnShortcut::option:
            return "option";
        case ReturnShortcut::control:
            return "control";
        case ReturnShortcut::command:
            return "command";
    }
    return "returnKey";
}

std::optional<ReturnShortcut> fromRawValue(std::string_view raw) {
    for (ReturnShortcut shortcut : allCases)
        if (rawValue(shortcut) == raw) return shortcut;
    return std::nullopt;
}

std::uint64_t modifiers(ReturnShortcut shortcut) {
    switch (shortcut) {
        case ReturnShortcut::returnKey:
            return 0;
        case ReturnShortcut::shift:
            return ModifierFlags::shift;
        case ReturnShortcut::option:
            return ModifierFlags::option;
        case ReturnShortcut::control:
            return ModifierFlags::control;
        case ReturnShortcut::command:
            return ModifierFlags::command;
    }
    return 0;
}

std::string label(ReturnShortcut shortcut) {
    std::vector<std::string> parts = KeyNames::modifierNames(modifiers(shortcut));
    parts.push_back("Enter");
    return KeyNames::joined(parts);
}

std::optional<ReturnShortcut> fromFlags(std::uint64_t flags) {
    switch ((flags >> 17) & 0xF) {
        case 0:
            return ReturnShortcut::returnKey;
        case 1:
            return ReturnShortcut::shift;
        case 2:
            return ReturnShortcut::control;
        case 4:
            return ReturnShortcut::option;
        case 8:
            return ReturnShortcut::command;
        default:
            return std::nullopt;
    }
}

}  // namespace vanto::ReturnShortcuts
