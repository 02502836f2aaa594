#include "app/base/history/PendingDeletions.h"

namespace vanto {

PendingDeletions::~PendingDeletions() {
    for (auto& [id, deletion] : m_deletions) deletion.timer.cancel();
}

void PendingDeletions::start(const Uuid& id, std::weak_ptr<Blob> deletedBlob, Seconds window,
                             std::function<void(const Due&)> due) {
    const Due removal{.id = id, .sequence = ++m_sequence};
    Deletion& deletion = m_deletions[id];
    deletion.timer.cancel();
    deletion = Deletion();
    deletion.sequence = removal.sequence;
    deletion.deletedBlob = std::move(deletedBlob);
    deletion.timer = m_scheduler.after(window, [due = std::move(due), removal] { due(removal); });
}

PendingDeletions::Deletion* PendingDeletions::find(const Uuid& id) {
    const auto deletion = m_deletions.find(id);
    return deletion == m_deletions.end() ? nullptr : &deletion->second;
}

PendingDeletions::Deletion* PendingDeletions::find(const Due& due) {
    Deletion* deletion = find(due.id);
    return deletion && deletion->sequence == due.sequence ? deletion : nullptr;
}

void PendingDeletions::cancel(const Uuid& id) {
    if (Deletion* deletion = find(id)) deletion->timer.cancel();
    m_deletions.erase(id);
}

std::vector<PendingDeletions::Due> PendingDeletions::endUndoWindows() {
    std::vector<Due> ended;
    for (auto& [id, deletion] : m_deletions) {
        // One already being deleted finishes by itself.
        if (deletion.isDeleting) continue;
        deletion.timer.cancel();
        deletion.isDeleting = true;
        ended.push_back({.id = id, .sequence = deletion.sequence});
    }
    return ended;
}

}  // namespace vanto
