// Moving the selection through what the panel shows, and keyboard focus between its regions.
#include "app/base/popover/PopoverModel.h"

#include "app/base/words/Texts.h"

#include <algorithm>

namespace vanto {

std::vector<Uuid> PopoverModel::ids(FocusArea area, const PopoverLayout& layout) const {
    switch (area) {
        case FocusArea::search:
            return {};
        case FocusArea::strip:
            return layout.mediaIDs;
        case FocusArea::recent:
            if (layout.isSearching) return {};
            for (const PopoverSection& section : layout.sections)
                if (section.id == "recent") return section.itemIDs;
            return {};
        case FocusArea::results:
            return layout.isSearching ? layout.rowIDs() : std::vector<Uuid>{};
    }
    return {};
}

std::optional<PopoverModel::FocusArea> PopoverModel::area(const Uuid& id) {
    const std::shared_ptr<const PopoverLayout> shown = layout();
    for (FocusArea candidate : {FocusArea::strip, FocusArea::recent, FocusArea::results})
        if (std::ranges::count(ids(candidate, *shown), id) > 0) return candidate;
    return std::nullopt;
}

void PopoverModel::select(const Uuid& id) {
    const std::shared_ptr<const PopoverLayout> shown = layout();
    setSelection(currentSelection().selecting(id, *shown));
    // Selecting never takes focus away from the search field.
    if (m_focusArea == FocusArea::search) return;
    if (const std::optional<FocusArea> holder = area(id); holder && *holder != m_focusArea) setFocusArea(*holder);
}

void PopoverModel::click(const Uuid& id) {
    clearMultiSelection();
    dismissTagSuggestions();
    setFocusArea(area(id).value_or(FocusArea::recent));
    select(id);
    if (m_actions) m_actions->focusList();
}

bool PopoverModel::isAtTopOfList() {
    const Selection current = currentSelection();
    if (!current.selectedID) return true;
    const std::shared_ptr<const PopoverLayout> shown = layout();
    // Browsing with media, the strip is the top row.
    if (!shown->isSearching && !shown->mediaIDs.empty()) return current.isInStrip(*shown);
    const std::vector<Uuid> rows = shown->rowIDs();
    return !rows.empty() && rows.front() == *current.selectedID;
}

void PopoverModel::moveSelection(int by) {
    const std::shared_ptr<const PopoverLayout> shown = layout();
    const Selection moved = currentSelection().moved(by, *shown);
    setSelection(moved);
    if (m_focusArea == FocusArea::search || !moved.selectedID) return;
    if (const std::optional<FocusArea> holder = area(*moved.selectedID); holder && *holder != m_focusArea)
        setFocusArea(*holder);
}

void PopoverModel::jumpToEnd(bool last) {
    clearMultiSelection();
    const std::shared_ptr<const PopoverLayout> shown = layout();
    const std::vector<Uuid> list = currentSelection().isInStrip(*shown) ? shown->mediaIDs : shown->rowIDs();
    if (list.empty()) return;
    select(last ? list.back() : list.front());
}

void PopoverModel::movePage(bool down) {
    clearMultiSelection();
    const std::vector<Uuid> rows = layout()->rowIDs();
    if (rows.empty()) return;
    const auto count = static_cast<long long>(rows.size());
    // From outside the rows (nothing selected, or a thumbnail of the strip) a page lands on row 8 from that end.
    long long start = down ? -1 : count;
    if (const std::optional<Uuid> selected = currentSelection().selectedID) {
        if (const auto at = std::find(rows.begin(), rows.end(), *selected); at != rows.end()) start = at - rows.begin();
    }
    const long long target = std::clamp(start + (down ? pageSize : -pageSize), 0LL, count - 1);
    select(rows[static_cast<std::size_t>(target)]);
}

void PopoverModel::selectAll() {
    const std::shared_ptr<const PopoverLayout> shown = layout();
    const std::vector<Uuid> list = currentSelection().isInStrip(*shown) ? shown->mediaIDs : shown->rowIDs();
    if (list.empty()) return;
    m_picked.pickAll(list);
    select(list.back());
}

std::optional<ClipItem> PopoverModel::singleVisibleItem() {
    if (!hasVisibleSelection() || isMultiSelecting()) return std::nullopt;
    return selectedItem();
}

bool PopoverModel::openSelection() {
    const std::optional<ClipItem> item = singleVisibleItem();
    if (!item || !canOpen(*item)) return false;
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

bool PopoverModel::hasVisibleSelection() const {
    return !m_isSearchFocused || !query().empty() || !searchTokens().empty() || m_keepsSelectionInSearch;
}

std::vector<PopoverModel::FocusArea> PopoverModel::focusAreas() {
    const std::shared_ptr<const PopoverLayout> shown = layout();
    std::vector<FocusArea> areas{FocusArea::search};
    if (shown->isSearching) {
        if (!shown->rowIDs().empty()) areas.push_back(FocusArea::results);
        return areas;
    }
    if (!shown->mediaIDs.empty()) areas.push_back(FocusArea::strip);
    if (!ids(FocusArea::recent, *shown).empty()) areas.push_back(FocusArea::recent);
    return areas;
}

void PopoverModel::advanceFocusArea(bool forward) {
    const std::vector<FocusArea> areas = focusAreas();
    const auto found = std::find(areas.begin(), areas.end(), m_focusArea);
    // An area no longer offered counts as the search field.
    const std::size_t at = found == areas.end() ? 0 : static_cast<std::size_t>(found - areas.begin());
    const std::size_t count = areas.size();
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
    const std::shared_ptr<const PopoverLayout> shown = layout();
    if (const std::vector<Uuid> members = ids(area, *shown); !members.empty())
        setSelection(currentSelection().selecting(members.front(), *shown));
    if (m_actions) m_actions->focusList();
}

void PopoverModel::setShowsShortcutHints(bool shows) {
    if (shows)
        setHeldKey(HeldKey::command);
    else if (m_heldKey == HeldKey::command)
        setHeldKey(std::nullopt);
}

void PopoverModel::selectOnOpen() {
    const std::optional<Uuid> selected = currentSelection().selectedID;
    const std::optional<FocusArea> holder = selected ? area(*selected) : std::nullopt;
    setFocusArea(holder.value_or(FocusArea::search));
}

void PopoverModel::enterListFromSearch() {
    const std::shared_ptr<const PopoverLayout> shown = layout();
    std::optional<Uuid> target;
    if (!shown->mediaIDs.empty()) {
        target = currentSelection().stripID.value_or(shown->mediaIDs.front());
    } else if (const std::vector<Uuid> rows = shown->rowIDs(); !rows.empty()) {
        target = rows.front();
    }
    if (target) select(*target);
    // select() leaves focus in the search field; leaving it is the point here.
    if (const std::optional<Uuid> selected = currentSelection().selectedID) {
        if (const std::optional<FocusArea> holder = area(*selected); holder && *holder != m_focusArea)
            setFocusArea(*holder);
    }
}

bool PopoverModel::stepHorizontally(int by) {
    const std::shared_ptr<const PopoverLayout> shown = layout();
    const Selection current = currentSelection();
    if (current.isInStrip(*shown)) {
        setSelection(current.stepped(by, *shown));
        return true;
    }
    if (isMultiSelecting()) return false;
    const ClipItem* item = findSelected();
    if (!item || !formats(*item)) return false;
    stepFormat(*item, by);
    return true;
}

}  // namespace vanto
