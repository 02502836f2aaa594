#include "core/search/Selection.h"

#include <algorithm>
#include <unordered_set>

namespace vanto {

namespace {

bool contains(const std::vector<Uuid>& ids, const std::optional<Uuid>& id) {
    return id && std::find(ids.begin(), ids.end(), *id) != ids.end();
}

std::optional<Uuid> first(const std::vector<Uuid>& ids) {
    if (ids.empty()) return std::nullopt;
    return ids.front();
}

std::optional<std::size_t> position(const std::vector<Uuid>& ids, const std::optional<Uuid>& id) {
    if (!id) return std::nullopt;
    auto found = std::find(ids.begin(), ids.end(), *id);
    if (found == ids.end()) return std::nullopt;
    return static_cast<std::size_t>(found - ids.begin());
}

// The newest unpinned item the keyboard can reach; the first reachable one when every such item is pinned.
std::optional<Uuid> browseStart(const PopoverLayout& layout, const std::vector<ClipItem>& items) {
    const std::vector<Uuid> navigable = layout.navigableIDs();
    const std::unordered_set<Uuid> reachable(navigable.begin(), navigable.end());
    for (const ClipItem& item : items)
        if (!item.isPinned && reachable.contains(item.id)) return item.id;
    return first(navigable);
}

}  // namespace

Selection Selection::initial(const PopoverLayout& layout, const std::vector<ClipItem>& items,
                             const std::optional<Selection>& keeping) {
    std::optional<Uuid> stripCandidate =
        keeping && contains(layout.mediaIDs, keeping->stripID) ? keeping->stripID : first(layout.mediaIDs);
    auto stripFor = [&](const std::optional<Uuid>& selected) {
        return contains(layout.mediaIDs, selected) ? selected : stripCandidate;
    };
    if (keeping && contains(layout.navigableIDs(), keeping->selectedID))
        return {keeping->selectedID, stripFor(keeping->selectedID)};
    if (layout.isSearching) return {first(layout.rowIDs()), stripCandidate};
    std::optional<Uuid> selected = browseStart(layout, items);
    return {selected, stripFor(selected)};
}

bool Selection::isInStrip(const PopoverLayout& layout) const {
    return contains(layout.mediaIDs, selectedID);
}

Selection Selection::moved(int by, const PopoverLayout& layout) const {
    const std::vector<Uuid> rows = layout.rowIDs();
    if (isInStrip(layout)) return by > 0 && !rows.empty() ? Selection{rows.front(), stripID} : *this;
    std::optional<std::size_t> row = position(rows, selectedID);
    if (!row) return {rows.empty() ? first(layout.mediaIDs) : first(rows), stripID};

    const auto target = static_cast<long long>(*row) + by;
    if (target < 0) {
        if (layout.isSearching) return *this;
        if (stripID) return {stripID, stripID};
        if (layout.mediaIDs.empty()) return *this;
        return {layout.mediaIDs.front(), stripID};
    }
    return {rows[std::min(static_cast<std::size_t>(target), rows.size() - 1)], stripID};
}

Selection Selection::stepped(int by, const PopoverLayout& layout) const {
    const std::vector<Uuid>& strip = layout.mediaIDs;
    if (strip.empty()) return *this;
    std::optional<std::size_t> start = position(strip, selectedID);
    if (!start) start = position(strip, stripID);
    const long long last = static_cast<long long>(strip.size()) - 1;
    const long long target = std::clamp(static_cast<long long>(start.value_or(0)) + by, 0LL, last);
    const Uuid id = strip[static_cast<std::size_t>(target)];
    return {id, id};
}

Selection Selection::selecting(const Uuid& id, const PopoverLayout& layout) const {
    return {id, contains(layout.mediaIDs, id) ? std::optional<Uuid>(id) : stripID};
}

Selection Selection::afterRemoving(const Uuid& removedID, const PopoverLayout& oldLayout,
                                   const PopoverLayout& newLayout, const Selection& previous) {
    const std::vector<Uuid> oldIDs = oldLayout.navigableIDs();
    std::optional<std::size_t> removedAt = position(oldIDs, removedID);
    if (!removedAt) return previous;

    const std::vector<Uuid> newIDs = newLayout.navigableIDs();
    const std::unordered_set<Uuid> stillThere(newIDs.begin(), newIDs.end());
    std::vector<Uuid> survivors;
    for (const Uuid& id : oldIDs)
        if (id != removedID && stillThere.contains(id)) survivors.push_back(id);

    std::optional<Uuid> selected;
    if (!survivors.empty()) selected = survivors[std::min(*removedAt, survivors.size() - 1)];
    std::optional<Uuid> stripCandidate = previous.stripID == removedID ? first(newLayout.mediaIDs) : previous.stripID;
    return {selected, contains(newLayout.mediaIDs, selected) ? selected : stripCandidate};
}

}  // namespace vanto
