#pragma once

#include "app/base/history/ListedItem.h"
#include "core/model/ClipItem.h"
#include "core/support/Uuid.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vanto {

// The history's one list of items as the parts of the history reach it (ClipHistory holds it): read, and written
// only through these calls, which raise its version and tell the history's observers and its search index.
class HistoryList {
public:
    using Change = std::function<void(std::vector<ClipItem>&)>;

    virtual const std::vector<ClipItem>& items() const = 0;
    // Raised by one on every write.
    virtual std::int64_t version() const = 0;
    // The items as they are now, for work on another thread (see ClipHistory::snapshot).
    virtual std::shared_ptr<const std::vector<ClipItem>> snapshot() const = 0;
    // The item at `index` as it is now, for one write of it on another thread (see ListedItem).
    virtual std::shared_ptr<ListedItem> lend(std::size_t index) = 0;
    // The index of the first item with this id.
    virtual std::optional<std::size_t> indexOf(const Uuid& id) const = 0;
    // An in-place change of the list, as a whole.
    virtual void writeItems(const Change& change) = 0;
    // Replaces the whole list (the load).
    virtual void assignItems(std::vector<ClipItem> items) = 0;
    // Takes the items that `removes` holds for out of the list, with the bytes kept for them.
    virtual void removeItemsIf(const std::function<bool(const ClipItem&)>& removes) = 0;

protected:
    ~HistoryList() = default;
};

}  // namespace vanto
