#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vanto {

// A Return-key chord: Return alone or with exactly one modifier. Stored as its raw value.
enum class ReturnShortcut { returnKey, shift, option, control, command };

namespace ReturnShortcuts {

inline constexpr std::array<ReturnShortcut, 5> allCases = {ReturnShortcut::returnKey, ReturnShortcut::shift,
                                                           ReturnShortcut::option, ReturnShortcut::control,
                                                           ReturnShortcut::command};

std::string_view rawValue(ReturnShortcut shortcut);
// Exactly the raw values, case-sensitive.
std::optional<ReturnShortcut> fromRawValue(std::string_view raw);

// The one modifier flag of the chord (ModifierFlags), 0 for Return alone.
std::uint64_t modifiers(ReturnShortcut shortcut);
// The chord as shown: "Enter", "Shift+Enter", "Alt+Enter", "Super+Enter", "Ctrl+Enter".
std::string label(ReturnShortcut shortcut);

// The chord of a Return key press with these modifier flags; none when two or more of the four modifiers are
// held. Every other flag (Caps Lock, Function, keypad) is ignored.
std::optional<ReturnShortcut> fromFlags(std::uint64_t flags);

}  // namespace ReturnShortcuts
}  // namespace vanto
