/*
 * Settles under one mutex whether the borrower reads the shared list or a copy kept by an earlier
 * release.
 */
#include "app/base/history/ListedItem.h"

#include <utility>

namespace vanto {

ClipItem ListedItem::take() {
    const std::lock_guard lock(m_mutex);
    if (m_copy) return std::move(*m_copy);
    ClipItem item = (*m_items)[m_index];
    m_items.reset();
    return item;
}

void ListedItem::release() {
    const std::lock_guard lock(m_mutex);
    if (!m_items) return;
    m_copy = (*m_items)[m_index];
    m_items.reset();
}

}  // namespace vanto
