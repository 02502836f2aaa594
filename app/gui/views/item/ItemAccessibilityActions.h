#pragma once

#include "core/model/ClipItem.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace vanto {

class PopoverModel;

// What assistive technology may do with an item's row or thumbnail: the same choices as its context menu.
namespace ItemAccessibilityActions {

struct Action {
    // Empty for the default action (the press).
    QString name;
    std::function<void()> perform;
};

// The press (paste), the plain paste, Quick Look, then Copy, the open action and Show in Files where they apply,
// and Delete. Each acts while the model lives.
std::vector<Action> actions(PopoverModel& model, const ClipItem& item);
// The names assistive technology lists, the press under its standard name, and the action of one of them.
QStringList names(const std::vector<Action>& actions);
void perform(const std::vector<Action>& actions, const QString& name);

}  // namespace ItemAccessibilityActions

// The selected row's chosen paste format as an adjustable value: increase and decrease step through the item's
// formats, wrapping at the ends.
namespace FormatAdjustment {

// "Format HEX"; none when the row is not the one selected (or several are) or the item has no other formats.
std::optional<QString> value(PopoverModel& model, const ClipItem& item, bool isSelected);
void step(PopoverModel& model, const ClipItem& item, int by);

}  // namespace FormatAdjustment
}  // namespace vanto
