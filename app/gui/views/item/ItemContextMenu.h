#pragma once

#include "core/model/ClipItem.h"
#include "core/paste/TextFormat.h"
#include "core/settings/ReturnShortcut.h"

#include <QKeySequence>
#include <QString>

#include <memory>
#include <vector>

class QMenu;
class QWidget;

namespace vanto {

class PopoverModel;

// The menu of one item's row or strip thumbnail: its pastes and copies, other renderings, Quick Look, opening,
// Show in Files, Delete and Settings. Described afresh from the model at each opening; every entry acts through
// the model or its actions target, on the clicked item alone.
namespace ItemContextMenu {

struct Row {
    enum class Kind { entry, divider, submenu };
    enum class Action { none, activate, copy, copyText, quickLook, open, showInFiles, remove, openSettings };

    Kind kind = Kind::entry;
    QString title;
    // The key as shown ("Shift+Enter"), and the chord that acts while the menu is open.
    QString keyLabel;
    QKeySequence key;
    Action action = Action::none;
    TextFormat format = TextFormat::original;
    bool viaPlainTextKey = false;
    bool isDestructive = false;
    std::vector<Row> children;
};

std::vector<Row> rows(PopoverModel& model, const ClipItem& item);
// The title of the plain paste: as plain text, or, when plain text is the default, with formatting (what the
// plain paste key then does).
QString plainPasteTitle(bool plainByDefault, bool copying);
// Return with the chord's modifier, as Qt and as shown.
QKeySequence returnKey(ReturnShortcut shortcut);
void perform(PopoverModel& model, const ClipItem& item, const Row& row);

// A menu of the rows; its actions act while the model lives.
std::unique_ptr<QMenu> make(PopoverModel& model, const ClipItem& item, QWidget* parent = nullptr);

}  // namespace ItemContextMenu
}  // namespace vanto
