#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vanto {

// The global shortcut that opens the panel: a key code (Mac virtual key codes, 9 is V) and modifier
// flags restricted to ModifierFlags::mask.
struct HotKey {
    std::uint32_t keyCode;
    std::uint32_t modifiers;

    // Keeps only the four modifier bits of `modifiers`.
    HotKey(std::uint32_t keyCode, std::uint64_t modifiers);

    // Super+Shift+V: Ctrl+Shift+V is the paste key of every Linux terminal, so it cannot be grabbed globally.
    static HotKey defaultKey();

    // The stored text form "keyCode:flags", read leniently: pieces between colons that are not unsigned decimal
    // numbers are dropped, and exactly two numbers must remain ("x:9:1179648" reads, "9:1:2" does not).
    static std::optional<HotKey> fromRawValue(std::string_view text);
    std::string rawValue() const;

    // The modifiers' names, then the key as the keyboard layout types it, upper-cased: "Shift+Super+V".
    std::string displayString(std::string_view keyCharacter) const;

    friend bool operator==(const HotKey&, const HotKey&) = default;
};

}  // namespace vanto
