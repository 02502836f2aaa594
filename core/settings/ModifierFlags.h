#pragma once

#include <cstdint>
#include <string>

namespace vanto::ModifierFlags {

// The Mac modifier bits, as stored in hot keys. On Linux, as in Qt: Command is Ctrl, Option is Alt,
// Control is Super.
inline constexpr std::uint64_t shift = 1u << 17;
inline constexpr std::uint64_t control = 1u << 18;
inline constexpr std::uint64_t option = 1u << 19;
inline constexpr std::uint64_t command = 1u << 20;
// The four bits above; every other flag (Caps Lock, Function, keypad) is dropped.
inline constexpr std::uint64_t mask = 0x1E0000;

// The modifiers as shown on screen: "Ctrl", "Alt", "Shift", "Super" in that order, joined by "+"; empty for none.
std::string symbolString(std::uint64_t flags);

}  // namespace vanto::ModifierFlags
