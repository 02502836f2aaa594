#include "app/views/parts/EventModifiers.h"

#include "core/settings/ModifierFlags.h"

namespace vanto {

Qt::KeyboardModifiers eventModifiers(std::uint64_t flags) {
    Qt::KeyboardModifiers modifiers;
    if (flags & ModifierFlags::shift) modifiers |= Qt::ShiftModifier;
    if (flags & ModifierFlags::option) modifiers |= Qt::AltModifier;
    if (flags & ModifierFlags::control) modifiers |= Qt::MetaModifier;
    if (flags & ModifierFlags::command) modifiers |= Qt::ControlModifier;
    return modifiers;
}

}  // namespace vanto
