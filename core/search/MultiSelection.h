#pragma once

#include "core/support/Uuid.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace vanto {

// The items picked for one multi-item action, in picking order (the paste order and the number on each row),
// with the anchor and base that make Shift-extension behave as in a list.
struct MultiSelection {
    // Without duplicates.
    std::vector<Uuid> ids;
    // Where a range extension starts: the last item begun, included or toggled.
    std::optional<Uuid> anchor;
    // The picks a redone range extension keeps: `ids` as of the last include or toggle; empty after begin.
    std::vector<Uuid> base;

    std::size_t count() const { return ids.size(); }
    // A single pick is no multi-selection.
    bool isActive() const { return ids.size() > 1; }
    bool contains(const Uuid& id) const;
    // The 1-based place in picking order.
    std::optional<std::size_t> position(const Uuid& id) const;

    void begin(const Uuid& id);
    // From the anchor to `target` over `order` (the ids in the order the user sees them): the base stays, the run
    // is added walking away from the anchor, and what an earlier extension added outside the run is dropped.
    // Starts afresh at `target` when the anchor or the target is not in `order`.
    void extend(const Uuid& target, const std::vector<Uuid>& order);
    void include(const Uuid& id);
    void toggle(const Uuid& id);
    // Drops ids that are gone; a gone anchor moves to the last remaining pick.
    void keep(const std::vector<Uuid>& valid);
    void clear();

    friend bool operator==(const MultiSelection&, const MultiSelection&) = default;
};

}  // namespace vanto
