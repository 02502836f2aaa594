#pragma once

#include "core/model/ClipItem.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace vanto {

// One item of the history's list, lent to work on another thread (a save) without a copy on the main thread: it
// reads the item in the list as the list was when lent. Should the list be written while the item is still lent,
// the history first has it keep a copy of that item alone (release), so that the list is written in place and every
// other item stays where it is, not copied.
class ListedItem {
public:
    ListedItem(std::shared_ptr<const std::vector<ClipItem>> items, std::size_t index)
        : m_items(std::move(items)), m_index(index) {}

    // On the borrowing thread, once: the item, copied there; the list is let go.
    ClipItem take();
    // On the list's thread, before it writes the list: the list is let go, a copy of the item kept if still needed.
    void release();

private:
    std::mutex m_mutex;
    std::shared_ptr<const std::vector<ClipItem>> m_items;
    std::size_t m_index;
    std::optional<ClipItem> m_copy;
};

}  // namespace vanto
