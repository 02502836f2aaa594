#pragma once

#include "core/model/ClipItem.h"
#include "core/paste/TextFormat.h"
#include "core/settings/ReturnShortcut.h"

#include <QKeySequence>
#include <QString>

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

class QMenu;
class QWidget;

namespace vanto {

class PopoverModel;

// The menu of one item's row or strip thumbnail: its pastes and copies, other renderings, Quick Look, opening,
// Show in Files, Delete and Settings. Described afresh from the model at each opening; every entry acts through
// the model or its actions target, on the clicked item alone, as the history holds it when the entry is chosen.
namespace ItemContextMenu {

// The clean-ups offered are those that change this much of the start of a text: a right-click on a text of
// megabytes runs none of them over all of it.
constexpr std::size_t cleanupHead = 16 * 1024;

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
// The start of the text that the clean-ups are judged on: at most `cleanupHead` bytes, ending at a line break where
// one falls in it, never inside a character.
std::string_view cleanupSample(std::string_view text);
// Runs the row on the item the history holds under `id` now: nothing when it is gone, or when it was live when the
// menu opened (`wasLive`) and has since expired or been wiped. Settings opens whatever became of the item.
void perform(PopoverModel& model, const Uuid& id, bool wasLive, const Row& row);

// A menu of the rows; its actions act while the model lives and keep the item's id alone.
std::unique_ptr<QMenu> make(PopoverModel& model, const ClipItem& item, QWidget* parent = nullptr);

}  // namespace ItemContextMenu
}  // namespace vanto
