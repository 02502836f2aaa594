#include "app/gui/views/item/ClickModifiers.h"

#include "app/base/popover/PopoverModel.h"

namespace vanto::ClickModifiers {

void route(const Uuid& id, PopoverModel& model, Qt::KeyboardModifiers modifiers) {
    const bool command = modifiers.testFlag(Qt::ControlModifier);
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    if (command || shift)
        model.modifierClick(id, command, shift);
    else
        model.click(id);
}

}  // namespace vanto::ClickModifiers
