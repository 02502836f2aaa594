#pragma once

#include "core/support/Uuid.h"

#include <Qt>

namespace vanto {

class PopoverModel;

// Routes a click on a row or a strip item by the modifier keys held at the moment of the call (not those of the
// event): Ctrl toggles the item in the multi-selection, Shift extends a range to it, a click without either
// selects it. Alt and Super are ignored. Main thread only.
namespace ClickModifiers {

// Ctrl (the design's Command) and Shift, as held now.
bool command();
bool shift();

void handle(const Uuid& id, PopoverModel& model);
// The same with the modifiers given.
void route(const Uuid& id, PopoverModel& model, Qt::KeyboardModifiers modifiers);

}  // namespace ClickModifiers
}  // namespace vanto
