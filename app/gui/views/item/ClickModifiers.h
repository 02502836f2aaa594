#pragma once

#include "core/support/Uuid.h"

#include <Qt>

namespace vanto {

class PopoverModel;

// Routes a click on a row or a strip item by the modifier keys held with it: Ctrl toggles the item in the
// multi-selection, Shift extends a range to it, a click without either selects it. Alt and Super are ignored. Main
// thread only.
namespace ClickModifiers {

void route(const Uuid& id, PopoverModel& model, Qt::KeyboardModifiers modifiers);

}  // namespace ClickModifiers
}  // namespace vanto
