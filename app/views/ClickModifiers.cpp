#include "app/views/ClickModifiers.h"

#include "app/popover/PopoverModel.h"

#include <QGuiApplication>

namespace vanto::ClickModifiers {

bool command() {
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

bool shift() {
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

void handle(const Uuid& id, PopoverModel& model) {
    route(id, model, QGuiApplication::queryKeyboardModifiers());
}

void route(const Uuid& id, PopoverModel& model, Qt::KeyboardModifiers modifiers) {
    const bool command = modifiers.testFlag(Qt::ControlModifier);
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    if (command || shift)
        model.modifierClick(id, command, shift);
    else
        model.click(id);
}

}  // namespace vanto::ClickModifiers
