#pragma once

#include "core/model/ClipItem.h"
#include "core/search/PopoverLayout.h"
#include "core/support/Uuid.h"

#include <optional>
#include <vector>

namespace vanto {

// The panel's keyboard selection: the highlighted item (a row or a strip item) and the strip item the strip
// remembers, to which the selection returns when it moves up from the list. Every operation returns a new value.
struct Selection {
    std::optional<Uuid> selectedID;
    std::optional<Uuid> stripID;

    // The selection for a new layout: the previous one while its item is still there; else the first row of a
    // search, or the newest unpinned item of the browse view (the first navigable item when all are pinned).
    // `items` in the history's order.
    static Selection initial(const PopoverLayout& layout, const std::vector<ClipItem>& items,
                             const std::optional<Selection>& keeping);
    // After deleting `removedID`: the item that followed it, else the one before it.
    static Selection afterRemoving(const Uuid& removedID, const PopoverLayout& oldLayout,
                                   const PopoverLayout& newLayout, const Selection& previous);

    bool isInStrip(const PopoverLayout& layout) const;
    // Up, Down and page moves through the rows; above the first row of the browse view, into the strip.
    // Never changes `stripID`.
    Selection moved(int by, const PopoverLayout& layout) const;
    // Left and Right through the strip, stopping at its ends.
    Selection stepped(int by, const PopoverLayout& layout) const;
    // A click on an item.
    Selection selecting(const Uuid& id, const PopoverLayout& layout) const;

    friend bool operator==(const Selection&, const Selection&) = default;
};

}  // namespace vanto
