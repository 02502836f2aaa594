#pragma once

#include <Qt>

#include <cstdint>

namespace vanto {

// The stored modifier flags as Qt's keyboard modifiers, as menus show shortcuts: Command is Ctrl, Option is Alt,
// Control is Super (Meta), Shift is Shift. Caps Lock, Function and the other flags are ignored.
Qt::KeyboardModifiers eventModifiers(std::uint64_t flags);

}  // namespace vanto
