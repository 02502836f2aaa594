// Turning the chosen items into requests: paste, quick paste, copy, Quick Look, delete and undo.
#include "app/base/popover/PopoverModel.h"

#include "app/base/words/Texts.h"
#include "core/settings/SpokenKeys.h"
#include "core/support/Log.h"

#include <algorithm>

namespace vanto {

// Turns the chosen rows into requests to m_actions, and handles Quick Look, delete and undo. Paste
// and copy take one path: the caller picks the item or items, requestOptions() captures the
// options, and confirm() hands the request to the blink, dropping it if a blink is already
// running. Quick paste finds its row by number in quickPasteIDs(), which is empty while several
// items are picked, and then goes through activate(). Deleting repairs the selection, the search
// results and Quick Look around the removed rows and offers the removals to m_undo, from which
// undoDelete() restores them.
std::vector<Uuid> PopoverModel::quickPasteIDs() {
    if (isMultiSelecting()) return {};
    const std::shared_ptr<const PopoverLayout> shown = layout();
    // The strip never takes part.
    std::vector<Uuid> rows = shown->isSearching ? shown->rowIDs() : ListNavigation::ids(FocusArea::recent, *shown);
    if (rows.size() > static_cast<std::size_t>(quickPasteCount)) rows.resize(quickPasteCount);
    return rows;
}

// The reverse of the lookup in quickPaste(): the third row sits at index 2 and gets number 3. Rows
// past the limit, and all rows during a multi-selection, get none.
std::optional<int> PopoverModel::quickPasteNumber(const Uuid& id) {
    const std::vector<Uuid> rows = quickPasteIDs();
    const auto at = std::find(rows.begin(), rows.end(), id);
    if (at == rows.end()) return std::nullopt;
    return static_cast<int>(at - rows.begin()) + 1;
}

void PopoverModel::quickPaste(int number) {
    const std::vector<Uuid> rows = quickPasteIDs();
    // Numbers start at 1, so 3 reads rows[2]. The test for less than 1 comes first, which keeps a
    // negative number from being cast to a huge unsigned one.
    if (number < 1 || static_cast<std::size_t>(number) > rows.size()) return;
    const std::optional<ClipItem> item = m_history.item(rows[static_cast<std::size_t>(number - 1)]);
    if (!item) return;
    setShowsShortcutHints(false);
    select(item->id);
    activate(*item, TextFormat::original, false);
}

PasteOptions PopoverModel::requestOptions(TextFormat format, bool viaPlainTextKey) {
    // The panel controller fills in the destination and its process.
    return PasteOptions{.format = format, .textOverrides = textOverrides(), .viaPlainTextKey = viaPlainTextKey};
}

// The gate for every paste and copy. The two id lists are separate because a request can blink an
// item without touching its remembered format, as copyText() does.
void PopoverModel::confirm(const std::vector<Uuid>& blinking, const std::vector<Uuid>& remembering,
                           std::function<void()> request) {
    if (m_blink.isRunning()) return;
    // Only a request that goes ahead records its format: a dropped one must not change what the item remembers.
    for (const Uuid& id : remembering) {
        const auto choice = formatChoices().find(id);
        // An item with no stored choice is recorded as nullopt, so the history is told that it
        // went out in its default format.
        m_history.setPastedFormat(choice == formatChoices().end() ? std::nullopt : std::optional(choice->second), id);
    }
    m_blink.run(blinking, std::move(request));
}

void PopoverModel::activate(const ClipItem& item, TextFormat format, bool viaPlainTextKey) {
    if (item.isPlaceholder()) {
        m_services.beeper.beep();
        return;
    }
    // Options are built before the blink, so a format choice changed while it runs does not alter
    // this request.
    const PasteOptions options = requestOptions(format, viaPlainTextKey);
    // The request is passed on to the blink, so it holds its own copies of the item and options
    // instead of references to the caller's.
    confirm({item.id}, {item.id}, [actions = m_actions, item, options] {
        if (actions) actions->paste(item, options);
    });
}

void PopoverModel::activateSelection(PasteAction action) {
    Log::info(Log::Category::paste) << "Paste requested: " << PasteActions::rawValue(action) << ", "
                                    << static_cast<long long>(multiSelection().count()) << " selected";
    // Kept apart from the format: copyText() also asks for plain text but passes false here, since
    // no plain-text key was used.
    const bool viaPlainTextKey = action == PasteAction::plain;
    if (!isMultiSelecting()) {
        if (!hasVisibleSelection()) return;
        // A single item is never queued: in order it pastes as it is.
        if (const std::optional<ClipItem> item = selectedItem())
            activate(*item, PasteActions::format(action), viaPlainTextKey);
        return;
    }
    const PasteOptions options = requestOptions(PasteActions::format(action), viaPlainTextKey);
    const std::vector<ClipItem> items = multiSelectedItems();
    // The ids come from the filtered items, not from the raw multi-selection, so picked
    // placeholders neither blink nor have a format recorded.
    std::vector<Uuid> ids;
    for (const ClipItem& item : items) ids.push_back(item.id);
    // Without the keyboard access that pasting needs, Paste in Order becomes Paste All.
    const bool inOrder = action == PasteAction::inOrder && !m_pastingIsOff;
    confirm(ids, ids, [actions = m_actions, items, options, inOrder] {
        if (!actions) return;
        if (inOrder)
            actions->pasteInOrder(items, options);
        else
            actions->pasteAll(items, options);
    });
}

void PopoverModel::copy(const ClipItem& item) {
    if (item.isPlaceholder()) {
        m_services.beeper.beep();
        return;
    }
    const PasteOptions options = requestOptions(TextFormat::original, false);
    // Copying records the chosen format just as pasting does, because the item is also in the
    // remembering list.
    confirm({item.id}, {item.id}, [actions = m_actions, item, options] {
        if (actions) actions->copy(item, options);
    });
}

void PopoverModel::copyText(const ClipItem& item) {
    if (item.isPlaceholder()) {
        m_services.beeper.beep();
        return;
    }
    const PasteOptions options = requestOptions(TextFormat::plain, false);
    // The remembering list is empty: a one-time plain copy leaves the item's remembered format as
    // it was.
    confirm({item.id}, {}, [actions = m_actions, item, options] {
        if (actions) actions->copy(item, options);
    });
}

// True means that one visible item was handed to copy(), which can still beep for a placeholder or
// be dropped during a blink.
bool PopoverModel::copySelection() {
    if (!hasVisibleSelection() || isMultiSelecting()) return false;
    const std::optional<ClipItem> item = selectedItem();
    if (!item) return false;
    copy(*item);
    return true;
}

void PopoverModel::showQuickLook(const ClipItem& item) {
    if (isMultiSelecting()) return;
    // A wiped protected item can be previewed; a copy too large to keep has nothing to show.
    if (item.notSaved) {
        m_services.beeper.beep();
        return;
    }
    select(item.id);
    setIsQuickLookShown(true);
}

void PopoverModel::deleteSelection() {
    if (isMultiSelecting()) {
        // Copied, because deleteItems() edits the same multi-selection while it works.
        const std::vector<Uuid> picked = multiSelection().ids;
        deleteItems(picked);
        editMultiSelection([](MultiSelection& selection) { selection.clear(); });
        return;
    }
    if (const std::optional<Uuid> selected = currentSelection().selectedID) deleteItem(*selected);
}

void PopoverModel::deleteItems(const std::vector<Uuid>& ids) {
    // Layout, search key and selection are taken before anything is removed.
    // Selection::afterRemoving() needs the old order, in which the deleted row still has a place,
    // to work out where the selection goes.
    const std::shared_ptr<const PopoverLayout> previousLayout = layout();
    const LayoutSearch::Key previousKey = m_search.key();
    const Selection previousSelection = currentSelection();

    std::vector<ClipHistory::Removal> removals;
    // Ids that yield no removal are skipped, so the undo offer holds only what really left the
    // history.
    for (const Uuid& id : ids)
        if (std::optional<ClipHistory::Removal> removal = m_history.remove(id)) removals.push_back(std::move(*removal));
    // Nothing removed: an earlier undo stays on offer.
    if (removals.empty()) return;

    // The results on screen lose the rows without searching again.
    const bool patchesSearch = m_search.dropRows(previousKey, {ids.begin(), ids.end()});

    const std::shared_ptr<const PopoverLayout> shown = layout();
    // The selection moves only if its own item was deleted; deleting other rows leaves it where it
    // is.
    if (previousSelection.selectedID && std::find(ids.begin(), ids.end(), *previousSelection.selectedID) != ids.end())
        m_nav.setSelection(
            Selection::afterRemoving(*previousSelection.selectedID, *previousLayout, *shown, previousSelection));
    // Read from the layout fetched after the removal, so the multi-selection is checked against
    // the rows that remain.
    const std::vector<Uuid> offered = shown->navigableIDs();
    editMultiSelection([&](MultiSelection& selection) { selection.keep(offered); });
    m_undo.offer(std::move(removals));
    if (m_isQuickLookShown && !findSelected()) setIsQuickLookShown(false);

    m_services.announcer.post(localizedFormat("Deleted %@. Press %@ to undo.",
                                              {undoLabel().value_or(QString()).toStdString(), SpokenKeys::text("⌘Z")}),
                              Announcer::highPriority);
    // Keys that waited for the search dropped above act on the patched list, once the delete is complete.
    if (patchesSearch) m_search.resumeSettling();
}

bool PopoverModel::undoDelete() {
    // A null result means there was nothing to restore, and the selection stays as it is.
    const std::optional<Uuid> first = m_undo.restore();
    if (!first) return false;
    // Fetched after the restore, so that the layout used for selecting can contain the row that
    // came back.
    const std::shared_ptr<const PopoverLayout> shown = layout();
    m_nav.setSelection(currentSelection().selecting(*first, *shown));
    return true;
}

}  // namespace vanto
