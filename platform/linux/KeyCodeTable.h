#pragma once

#include <cstdint>
#include <optional>

namespace vanto::KeyCodeTable {

// The stored key codes are Mac virtual key codes; they name physical key positions (V = 9, Return = 36). X11 key codes
// are the kernel's evdev codes plus 8. The modifier keys follow the modifier mapping: the Command keys are Ctrl, the
// Control keys Super.

// The X11 key code of the key; none for a code with no key on a PC keyboard (Function, unassigned codes).
std::optional<std::uint8_t> x11KeyCode(std::uint32_t keyCode);
// The stored key code of an X11 key code; none for keys it does not name.
std::optional<std::uint32_t> keyCode(std::uint8_t x11KeyCode);

}  // namespace vanto::KeyCodeTable
