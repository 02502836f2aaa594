// Picking several items, the selection bar's keyboard focus, rows drawn as selected and the Quick Look toggle.
#include "app/base/popover/PopoverModel.h"

#include "app/base/preferences/AppSettings.h"
#include "app/base/words/Texts.h"

#include <algorithm>

namespace vanto {

namespace {

// Grows and changes the multi-selection from the keyboard and mouse, and works the selection bar.
// The first extending step or modifier click starts the multi-selection from the single selection,
// which then keeps moving along with it. Runs are measured along either the strip or the rows,
// never across both. The bar's controls are worked out from the current picks on each use, and its
// buttons end in clearMultiSelection() or activateSelection().
bool contains(const std::vector<Uuid>& ids, const Uuid& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

// The Format control depends on sharedFamily() and the second flag on whether pasting is on, so
// the list can change between two key presses.
std::vector<SelectionBarControl> PopoverModel::barControls() {
    return SelectionBarFocus::controls(sharedFamily().has_value(), !m_pastingIsOff);
}

void PopoverModel::moveBarFocus(int by) {
    // The focus is set before the switch, which reads m_barFocus to announce the new position.
    setBarFocus(SelectionBarFocus::moved(m_barFocus, by, barControls()));
    QString spoken;
    switch (m_barFocus) {
        case SelectionBarControl::format:
            if (const std::optional<std::string> label = sharedFormatLabel())
                spoken = localizedFormat("Format %@, adjustable with up and down arrows", {*label});
            else
                spoken = localized("Format, adjustable with up and down arrows");
            break;
        case SelectionBarControl::clear:
            spoken = localized("Clear selection, button");
            break;
        case SelectionBarControl::inOrder:
            spoken = localized("Paste in Order, button");
            break;
        case SelectionBarControl::pasteAll:
            spoken = m_pastingIsOff ? localized("Copy All, button") : localized("Paste All, button");
            break;
    }
    // Also when the focus stayed: the user hears where it is.
    m_services.announcer.post(spoken);
}

void PopoverModel::pressBarFocus() {
    const std::vector<SelectionBarControl> controls = barControls();
    // The stored focus may point to a control that has since gone, such as Format once the picks
    // no longer share a family. The press then acts on the initial control instead.
    const bool shown = std::find(controls.begin(), controls.end(), m_barFocus) != controls.end();
    switch (shown ? m_barFocus : SelectionBarFocus::initial) {
        case SelectionBarControl::format:
            // Up and Down change it.
            break;
        case SelectionBarControl::clear:
            clearMultiSelection();
            break;
        case SelectionBarControl::inOrder:
            activateSelection(PasteAction::inOrder);
            break;
        case SelectionBarControl::pasteAll:
            // Follows the action set for the Return key, or pastes in the original format if none
            // is set.
            activateSelection(m_settings.pasteAction(ReturnShortcut::returnKey).value_or(PasteAction::original));
            break;
    }
}

void PopoverModel::extendSelection(int by) {
    // Must come before moveSelection(), so that the run starts at the row the user was on. With A
    // selected and B below it, one step down begins at A, moves to B and extends the run to B.
    if (m_multiSelection.count() == 0) {
        if (const std::optional<Uuid> selected = currentSelection().selectedID)
            editMultiSelection([&](MultiSelection& selection) { selection.begin(*selected); });
    }
    moveSelection(by);
    if (const std::optional<Uuid> selected = currentSelection().selectedID) extendMultiSelection(*selected);
}

void PopoverModel::extendMultiSelection(const Uuid& target) {
    const std::shared_ptr<const PopoverLayout> shown = layout();
    // The run is measured in the list that holds the target: the strip if the target is there,
    // otherwise the rows.
    const std::vector<Uuid> order = contains(shown->mediaIDs, target) ? shown->mediaIDs : shown->rowIDs();
    const std::optional<Uuid>& anchor = m_multiSelection.anchor;
    // A run cannot cross between the strip and the rows: the target is added on its own instead.
    if (anchor && contains(order, *anchor))
        editMultiSelection([&](MultiSelection& selection) { selection.extend(target, order); });
    else
        editMultiSelection([&](MultiSelection& selection) { selection.include(target); });
}

// False means that the selection is not in the strip and nothing was changed, so the caller can
// use the key for something else.
bool PopoverModel::extendSelectionHorizontally(int by) {
    const std::shared_ptr<const PopoverLayout> shown = layout();
    const Selection current = currentSelection();
    if (!current.isInStrip(*shown)) return false;
    // Begins at the item selected before the step, for the same reason as in extendSelection().
    if (m_multiSelection.count() == 0 && current.selectedID)
        editMultiSelection([&](MultiSelection& selection) { selection.begin(*current.selectedID); });
    const Selection stepped = current.stepped(by, *shown);
    setSelection(stepped);
    if (stepped.selectedID) extendMultiSelection(*stepped.selectedID);
    return true;
}

void PopoverModel::modifierClick(const Uuid& id, bool command, bool shift) {
    if (m_multiSelection.count() == 0) {
        const std::optional<Uuid> selected = currentSelection().selectedID;
        // The row selected so far joins the picks: with A selected, Ctrl-clicking B begins with A
        // and then toggles B. If the clicked row is itself the selected one, or nothing is
        // selected, the multi-selection starts with the clicked row alone.
        const Uuid start = selected && *selected != id ? *selected : id;
        editMultiSelection([&](MultiSelection& selection) { selection.begin(start); });
    }
    // Shift wins when both modifiers are held.
    if (shift) {
        extendMultiSelection(id);
    } else if (command && !(m_multiSelection.count() == 1 && m_multiSelection.ids.front() == id)) {
        // Ctrl on the only picked item changes nothing.
        editMultiSelection([&](MultiSelection& selection) { selection.toggle(id); });
    }
    // The clicked row becomes the current selection in every case, even when the toggle has just
    // taken it out of the picks.
    select(id);
    if (m_actions) m_actions->focusList();
}

std::vector<ClipItem> PopoverModel::multiSelectedItems() const {
    std::vector<ClipItem> items;
    for (const ClipItem* item : findMultiSelected()) items.push_back(*item);
    return items;
}

std::vector<const ClipItem*> PopoverModel::findMultiSelected() const {
    std::vector<const ClipItem*> items;
    for (const Uuid& id : m_multiSelection.ids) {
        const ClipItem* item = m_history.find(id);
        if (item && !item->isPlaceholder()) items.push_back(item);
    }
    return items;
}

bool PopoverModel::showsSelected(const Uuid& id) {
    // The first half of the blink before a request.
    if (m_blinkingIDs.contains(id)) return false;
    // While several items are picked, only membership counts; the single selection moving along
    // with them is not drawn by itself.
    if (isMultiSelecting()) return m_multiSelection.contains(id);
    return hasVisibleSelection() && currentSelection().selectedID == id;
}

void PopoverModel::toggleQuickLook() {
    if (m_isQuickLookShown) {
        setIsQuickLookShown(false);
        return;
    }
    // Closing works in any state, but opening needs a single selected item that can still be
    // found, in line with showQuickLook(), which also refuses during a multi-selection.
    if (!isMultiSelecting() && findSelected()) setIsQuickLookShown(true);
}

}  // namespace vanto
