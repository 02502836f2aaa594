// Moving the selection through what the panel shows, and keyboard focus between its regions.
#include "app/base/popover/PopoverModel.h"

#include "app/base/words/Texts.h"

#include <algorithm>

namespace vanto {

// Multi-selection and tag suggestions go first, then the focus moves to the area that holds the
// id. An id that area() places nowhere focuses the recent list.
void PopoverModel::click(const Uuid& id) {
    clearMultiSelection();
    dismissTagSuggestions();
    setFocusArea(area(id).value_or(FocusArea::recent));
    select(id);
    if (m_actions) m_actions->focusList();
}

void PopoverModel::jumpToEnd(bool last) {
    clearMultiSelection();
    m_nav.jumpToEnd(last);
}

void PopoverModel::movePage(bool down) {
    clearMultiSelection();
    m_nav.movePage(down);
}

void PopoverModel::selectAll() {
    const std::vector<Uuid> list = m_nav.currentList();
    if (list.empty()) return;
    // Everything in the current list is picked and its last id becomes the selected one. An empty
    // list has returned above, with picks and selection left as they were.
    m_picked.pickAll(list);
    select(list.back());
}

// openSelection() and revealSelection() both ask here, so neither acts while several items are
// picked or the selection is hidden.
std::optional<ClipItem> PopoverModel::singleVisibleItem() {
    if (!hasVisibleSelection() || isMultiSelecting()) return std::nullopt;
    return selectedItem();
}

bool PopoverModel::openSelection() {
    const std::optional<ClipItem> item = singleVisibleItem();
    if (!item || !canOpen(*item)) return false;
    // True is returned even with no m_actions set: it says that the selection can be opened.
    if (m_actions) m_actions->open(*item);
    return true;
}

bool PopoverModel::revealSelection() {
    const std::optional<ClipItem> item = singleVisibleItem();
    if (!item || !canReveal(*item)) return false;
    if (m_actions) m_actions->showInFinder(*item);
    return true;
}

bool PopoverModel::canOpen(const ClipItem& item) {
    return item.kind() == ClipKind::link || item.kind() == ClipKind::media;
}

bool PopoverModel::canReveal(const ClipItem& item) {
    const MediaInfo* media = item.content.asMedia();
    return media && media->fileURL;
}

QString PopoverModel::openTitle(const ClipItem& item) {
    if (item.kind() == ClipKind::link) return localized("Open Link");
    if (const MediaInfo* media = item.content.asMedia(); media && !media->fileURL)
        return localized("Save and Open in Viewer");
    return localized("Open");
}

// The selection is hidden in one case: the search field has the focus, query and filter chips are
// both empty, and m_keepsSelectionInSearch is off.
bool PopoverModel::hasVisibleSelection() const {
    return !m_isSearchFocused || !query().empty() || !searchTokens().empty() || m_keepsSelectionInSearch;
}

void PopoverModel::advanceFocusArea(bool forward) {
    const std::vector<FocusArea> areas = focusAreas();
    const auto found = std::find(areas.begin(), areas.end(), focusArea());
    // An area no longer offered counts as the search field.
    const std::size_t at = found == areas.end() ? 0 : static_cast<std::size_t>(found - areas.begin());
    const std::size_t count = areas.size();
    // Wraps at both ends: with three areas, forward from 2 gives 3 % 3 = 0 and back from 0 gives
    // (0 + 3 - 1) % 3 = 2. Adding count first keeps the unsigned index from going below zero.
    enter(areas[forward ? (at + 1) % count : (at + count - 1) % count]);
}

void PopoverModel::enter(FocusArea area) {
    dismissTagSuggestions();
    setFocusArea(area);
    if (area == FocusArea::search) {
        // Tabbing through the panel is no step away from the list: a row selected there stays selected in the empty
        // field, and Return still pastes it.
        m_keepsSelectionInSearch = hasVisibleSelection() && currentSelection().selectedID.has_value();
        if (m_actions) m_actions->focusSearchField();
        return;
    }
    // Entering a list area selects its first item, whatever was selected before.
    m_nav.selectFirst(area);
    if (m_actions) m_actions->focusList();
}

// Hiding the hints releases only the command key; another held key stays set.
void PopoverModel::setShowsShortcutHints(bool shows) {
    if (shows)
        setHeldKey(HeldKey::command);
    else if (m_heldKey == HeldKey::command)
        setHeldKey(std::nullopt);
}

// The strip gets the step first. Only if it does not take it, and one item with formats is
// selected, does the step change that item's format; false means nobody used it.
bool PopoverModel::stepHorizontally(int by) {
    if (m_nav.stepInStrip(by)) return true;
    if (isMultiSelecting()) return false;
    const ClipItem* item = findSelected();
    if (!item || !formats(*item)) return false;
    stepFormat(*item, by);
    return true;
}

}  // namespace vanto
