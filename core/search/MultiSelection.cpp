#include "core/search/MultiSelection.h"

#include <algorithm>
#include <unordered_set>

namespace vanto {

namespace {

bool has(const std::vector<Uuid>& ids, const Uuid& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

bool MultiSelection::contains(const Uuid& id) const {
    return has(ids, id);
}

std::optional<std::size_t> MultiSelection::position(const Uuid& id) const {
    auto found = std::find(ids.begin(), ids.end(), id);
    if (found == ids.end()) return std::nullopt;
    return static_cast<std::size_t>(found - ids.begin()) + 1;
}

void MultiSelection::begin(const Uuid& id) {
    ids = {id};
    anchor = id;
    base.clear();
}

void MultiSelection::extend(const Uuid& target, const std::vector<Uuid>& order) {
    auto from = anchor ? std::find(order.begin(), order.end(), *anchor) : order.end();
    auto to = std::find(order.begin(), order.end(), target);
    if (from == order.end() || to == order.end()) {
        begin(target);
        return;
    }
    std::vector<Uuid> run;
    if (from <= to)
        run.assign(from, to + 1);
    else
        run.assign(std::make_reverse_iterator(from + 1), std::make_reverse_iterator(to));

    const std::unordered_set<Uuid> inRun(run.begin(), run.end());
    std::vector<Uuid> kept;
    for (const Uuid& id : ids)
        if (has(base, id) || inRun.contains(id)) kept.push_back(id);
    for (const Uuid& id : run)
        if (!has(kept, id)) kept.push_back(id);
    ids = std::move(kept);
}

void MultiSelection::include(const Uuid& id) {
    if (!contains(id)) ids.push_back(id);
    base = ids;
    anchor = id;
}

void MultiSelection::toggle(const Uuid& id) {
    if (contains(id))
        std::erase(ids, id);
    else
        ids.push_back(id);
    base = ids;
    anchor = id;
}

void MultiSelection::keep(const std::vector<Uuid>& valid) {
    const std::unordered_set<Uuid> validIDs(valid.begin(), valid.end());
    auto gone = [&](const Uuid& id) { return !validIDs.contains(id); };
    std::erase_if(ids, gone);
    std::erase_if(base, gone);
    if (anchor && gone(*anchor)) anchor = ids.empty() ? std::nullopt : std::optional<Uuid>(ids.back());
}

void MultiSelection::clear() {
    ids.clear();
    base.clear();
    anchor.reset();
}

}  // namespace vanto
