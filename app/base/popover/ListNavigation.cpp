#include "app/base/popover/ListNavigation.h"

#include "app/base/history/ClipHistory.h"

#include <algorithm>

namespace vanto {

ListNavigation::ListNavigation(const ClipHistory& history, LayoutSearch& search, QObject* parent)
    : QObject(parent), m_history(history), m_search(search) {}

void ListNavigation::setSelection(Selection selection) {
    if (selection == m_selection) return;
    m_selection = std::move(selection);
    emit selectionChanged();
}

void ListNavigation::setFocusArea(FocusArea area) {
    if (area == m_focusArea) return;
    m_focusArea = area;
    emit focusAreaChanged();
}

Selection ListNavigation::current() {
    const std::shared_ptr<const PopoverLayout> shown = m_search.layout();
    // The generation tells apart the layout shown while a search was pending and the one installed for the same
    // key afterwards.
    CacheKey key{m_search.key(), m_search.generation(), m_selection};
    if (m_cached && m_cached->first == key) return m_cached->second;
    const Selection validated = Selection::initial(*shown, m_history.items(), m_selection);
    m_cached.emplace(std::move(key), validated);
    return validated;
}

std::vector<Uuid> ListNavigation::ids(FocusArea area, const PopoverLayout& layout) {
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

std::optional<ListNavigation::FocusArea> ListNavigation::area(const Uuid& id) {
    const std::shared_ptr<const PopoverLayout> shown = m_search.layout();
    for (FocusArea candidate : {FocusArea::strip, FocusArea::recent, FocusArea::results})
        if (std::ranges::count(ids(candidate, *shown), id) > 0) return candidate;
    return std::nullopt;
}

std::vector<ListNavigation::FocusArea> ListNavigation::focusAreas() {
    const std::shared_ptr<const PopoverLayout> shown = m_search.layout();
    std::vector<FocusArea> areas{FocusArea::search};
    if (shown->isSearching) {
        if (!shown->rowIDs().empty()) areas.push_back(FocusArea::results);
        return areas;
    }
    if (!shown->mediaIDs.empty()) areas.push_back(FocusArea::strip);
    if (!ids(FocusArea::recent, *shown).empty()) areas.push_back(FocusArea::recent);
    return areas;
}

void ListNavigation::moveFocusTo(const Uuid& id) {
    if (const std::optional<FocusArea> holder = area(id); holder && *holder != m_focusArea) setFocusArea(*holder);
}

void ListNavigation::select(const Uuid& id) {
    const std::shared_ptr<const PopoverLayout> shown = m_search.layout();
    setSelection(current().selecting(id, *shown));
    // Selecting never takes focus away from the search field.
    if (m_focusArea == FocusArea::search) return;
    moveFocusTo(id);
}

void ListNavigation::move(int by) {
    const std::shared_ptr<const PopoverLayout> shown = m_search.layout();
    const Selection moved = current().moved(by, *shown);
    setSelection(moved);
    if (m_focusArea == FocusArea::search || !moved.selectedID) return;
    moveFocusTo(*moved.selectedID);
}

std::vector<Uuid> ListNavigation::currentList() {
    const std::shared_ptr<const PopoverLayout> shown = m_search.layout();
    return current().isInStrip(*shown) ? shown->mediaIDs : shown->rowIDs();
}

void ListNavigation::jumpToEnd(bool last) {
    const std::vector<Uuid> list = currentList();
    if (list.empty()) return;
    select(last ? list.back() : list.front());
}

void ListNavigation::movePage(bool down) {
    const std::vector<Uuid> rows = m_search.layout()->rowIDs();
    if (rows.empty()) return;
    const auto count = static_cast<long long>(rows.size());
    // From outside the rows (nothing selected, or a thumbnail of the strip) a page lands on row 8 from that end.
    long long start = down ? -1 : count;
    if (const std::optional<Uuid> selected = current().selectedID) {
        if (const auto at = std::find(rows.begin(), rows.end(), *selected); at != rows.end()) start = at - rows.begin();
    }
    const long long target = std::clamp(start + (down ? pageSize : -pageSize), 0LL, count - 1);
    select(rows[static_cast<std::size_t>(target)]);
}

void ListNavigation::selectFirst(FocusArea area) {
    const std::shared_ptr<const PopoverLayout> shown = m_search.layout();
    if (const std::vector<Uuid> members = ids(area, *shown); !members.empty())
        setSelection(current().selecting(members.front(), *shown));
}

void ListNavigation::focusSelection() {
    const std::optional<Uuid> selected = current().selectedID;
    const std::optional<FocusArea> holder = selected ? area(*selected) : std::nullopt;
    setFocusArea(holder.value_or(FocusArea::search));
}

void ListNavigation::enterList() {
    const std::shared_ptr<const PopoverLayout> shown = m_search.layout();
    std::optional<Uuid> target;
    if (!shown->mediaIDs.empty()) {
        target = current().stripID.value_or(shown->mediaIDs.front());
    } else if (const std::vector<Uuid> rows = shown->rowIDs(); !rows.empty()) {
        target = rows.front();
    }
    if (target) select(*target);
    // select() leaves focus in the search field; leaving it is the point here.
    if (const std::optional<Uuid> selected = current().selectedID) moveFocusTo(*selected);
}

bool ListNavigation::stepInStrip(int by) {
    const std::shared_ptr<const PopoverLayout> shown = m_search.layout();
    const Selection selection = current();
    if (!selection.isInStrip(*shown)) return false;
    setSelection(selection.stepped(by, *shown));
    return true;
}

bool ListNavigation::isAtTop() {
    const Selection selection = current();
    if (!selection.selectedID) return true;
    const std::shared_ptr<const PopoverLayout> shown = m_search.layout();
    // Browsing with media, the strip is the top row.
    if (!shown->isSearching && !shown->mediaIDs.empty()) return selection.isInStrip(*shown);
    const std::vector<Uuid> rows = shown->rowIDs();
    return !rows.empty() && rows.front() == *selection.selectedID;
}

}  // namespace vanto
