/*
 * Keeps one entry per removed item, from the start of its undo window until it is erased. The
 * sequence number ties a timer's callback to the removal that started it, so a late one finds
 * nothing.
 */
#include "app/base/history/PendingDeletions.h"

namespace vanto {

PendingDeletions::~PendingDeletions() {
    for (auto& [id, removed] : m_removed) removed.timer.cancel();
}

void PendingDeletions::start(const Uuid& id, std::weak_ptr<Blob> deletedBlob, Seconds window,
                             std::function<void(const Due&)> due) {
    // If removal 1 is undone and the item removed again as 2, a Due still carrying 1 no longer
    // matches in find.
    const Due removal{.id = id, .sequence = ++m_sequence};
    RemovedItem& removed = m_removed[id];
    // The earlier timer is cancelled before its handle is overwritten below.
    removed.timer.cancel();
    removed = RemovedItem();
    removed.sequence = removal.sequence;
    removed.deletedBlob = std::move(deletedBlob);
    removed.timer = m_scheduler.after(window, [due = std::move(due), removal] { due(removal); });
    m_changed();
}

PendingDeletions::RemovedItem* PendingDeletions::find(const Uuid& id) {
    const auto removed = m_removed.find(id);
    return removed == m_removed.end() ? nullptr : &removed->second;
}

PendingDeletions::RemovedItem* PendingDeletions::find(const Due& due) {
    RemovedItem* removed = find(due.id);
    return removed && removed->sequence == due.sequence ? removed : nullptr;
}

void PendingDeletions::cancel(const Uuid& id) {
    if (RemovedItem* removed = find(id)) removed->timer.cancel();
    erase(id);
}

void PendingDeletions::erase(const Uuid& id) {
    // Erasing an unknown id tells nobody.
    if (m_removed.erase(id) > 0) m_changed();
}

std::vector<Uuid> PendingDeletions::ids() const {
    std::vector<Uuid> ids;
    ids.reserve(m_removed.size());
    for (const auto& [id, removed] : m_removed) ids.push_back(id);
    return ids;
}

std::vector<PendingDeletions::Due> PendingDeletions::endUndoWindows() {
    std::vector<Due> ended;
    for (auto& [id, removed] : m_removed) {
        // One already being deleted finishes by itself.
        if (removed.isDeleting) continue;
        removed.timer.cancel();
        // The entry stays in the map, so find still accepts the returned Due and a second call
        // skips it.
        removed.isDeleting = true;
        ended.push_back({.id = id, .sequence = removed.sequence});
    }
    return ended;
}

}  // namespace vanto
