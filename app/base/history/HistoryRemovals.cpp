#include "app/base/history/HistoryRemovals.h"

#include "app/base/files/TemporaryFiles.h"
#include "core/support/Log.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace vanto {

namespace {

// Reads bytes that an undo may need before their row goes; a read that fails for another reason than the file's
// blockage only costs those bytes.
std::optional<Bytes> readBytesToKeep(HistoryStore& store, const Uuid& id) {
    try {
        return store.blob(id);
    } catch (...) {
        if (WriteQueue::blockageOf(std::current_exception()) != WriteQueue::Blockage::none) throw;
        return std::nullopt;
    }
}

}  // namespace

HistoryRemovals::HistoryRemovals(Scheduler& scheduler, HistoryList& list, HistoryWriter& writer, BlobCache& blobs,
                                 TemporaryFiles& temporaryFiles, Tasks tasks)
    : m_list(list),
      m_writer(writer),
      m_blobs(blobs),
      m_temporaryFiles(temporaryFiles),
      m_tasks(std::move(tasks)),
      m_deletions(scheduler, m_tasks.pendingChanged) {}

std::optional<HistoryRemovals::Removal> HistoryRemovals::remove(const Uuid& listedId) {
    const std::optional<std::size_t> index = m_list.indexOf(listedId);
    if (!index) return std::nullopt;
    Removal removal{.item = m_list.items()[*index], .index = *index};
    // The caller's id may be the listed item's own, which the erase below overwrites.
    const Uuid id = removal.item.id;
    m_list.writeItems(
        [&](std::vector<ClipItem>& items) { items.erase(items.begin() + static_cast<std::ptrdiff_t>(*index)); });
    m_deletions.start(id, removal.deletedBlob, undoWindow,
                      [this](const PendingDeletions::Due& due) { deleteRemovedItem(due); });
    // A save of it that waits for the file writes nothing now that it is gone: its row may be missing or older.
    if (m_writer.isSaveWaiting(id)) m_deletions.find(id)->hasUnsavedChange = true;
    return removal;
}

void HistoryRemovals::deleteRemovedItem(const PendingDeletions::Due& due) {
    PendingDeletions::RemovedItem* removed = m_deletions.find(due);
    if (!removed) return;
    removed->isDeleting = true;

    // The bytes go with the removal record, for an undo that comes after the row is gone.
    const Uuid id = due.id;
    const std::shared_ptr<Blob> slot = removed->deletedBlob.lock();
    if (slot && !*slot) *slot = m_blobs.find(id);
    if (!m_list.indexOf(id)) m_blobs.retainOnly([&](const Uuid& kept) { return kept != id; });

    if (!m_writer.hasStore()) {
        finishDeletion(due, nullptr);
        m_tasks.enforceLimits();
        return;
    }
    const bool readsBlob = slot && !*slot;
    auto blob = std::make_shared<std::optional<Bytes>>();
    m_writer.write(
        [id, readsBlob, blob](HistoryStore& store) {
            if (readsBlob) *blob = readBytesToKeep(store, id);
            store.remove(id);
        },
        // A row that could not be deleted for another reason than the file's blockage comes back at the next start.
        [this, due, blob](const std::exception_ptr&) {
            finishDeletion(due, *blob ? std::make_shared<const Bytes>(std::move(**blob)) : nullptr);
            m_tasks.enforceLimits();
        },
        WriteQueue::Deletion{.ids = {id}});
}

void HistoryRemovals::finishDeletion(const PendingDeletions::Due& due, Blob blob) {
    PendingDeletions::RemovedItem* removed = m_deletions.find(due);
    if (!removed) return;
    if (const std::shared_ptr<Blob> slot = removed->deletedBlob.lock(); slot && !*slot) *slot = blob;
    const bool isRestored = removed->isRestored;
    Blob restoredBlob = blob ? blob : removed->restoredBlob;
    m_deletions.erase(due.id);
    // Undone while the row was going: the item is listed again, so it is saved again.
    if (isRestored)
        if (const std::optional<std::size_t> index = m_list.indexOf(due.id))
            m_tasks.save(m_list.items()[*index], std::move(restoredBlob));
}

void HistoryRemovals::restore(const Removal& removal) {
    const Uuid& id = removal.item.id;
    const Blob deletedBlob = removal.deletedBlob ? *removal.deletedBlob : nullptr;
    bool rowIsGone = true;
    if (PendingDeletions::RemovedItem* removed = m_deletions.find(id)) {
        // A save that waited for the file and was dropped once the item was gone may have left no row.
        rowIsGone = removed->hasUnsavedChange;
        if (removed->isDeleting) {
            removed->isRestored = true;
            removed->restoredBlob = deletedBlob;
        } else {
            m_deletions.cancel(id);
        }
    }
    if (m_list.indexOf(id)) return;
    const std::size_t index = std::min(removal.index, m_list.items().size());
    m_list.writeItems([&](std::vector<ClipItem>& items) {
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(index), removal.item);
    });
    // A save that waits for the file writes the item as listed: it must not be dropped now.
    if (rowIsGone || m_writer.isSaveWaiting(id)) m_tasks.save(removal.item, deletedBlob);
}

void HistoryRemovals::clear() {
    // Removals still in their undo window lose their rows with all the others. As when their own deletion runs,
    // their bytes go with the removal records first, so that an undo brings them back whole. A deletion already
    // under way is ahead of the clear in the store's queue and keeps its bytes itself.
    const std::vector<PendingDeletions::Due> taken = m_deletions.endUndoWindows();
    std::vector<Uuid> bytesToRead;
    for (const PendingDeletions::Due& due : taken) {
        const std::shared_ptr<Blob> slot = m_deletions.find(due)->deletedBlob.lock();
        if (slot && !*slot) *slot = m_blobs.find(due.id);
        if (slot && !*slot) bytesToRead.push_back(due.id);
    }
    m_blobs.clear();
    m_temporaryFiles.removeAll();
    if (!m_writer.hasStore()) {
        for (const PendingDeletions::Due& due : taken) finishDeletion(due, nullptr);
        return;
    }
    using StoredBytes = std::unordered_map<Uuid, Bytes>;
    auto bytes = std::make_shared<StoredBytes>();
    m_writer.write(
        [bytesToRead, bytes](HistoryStore& store) {
            bytes->clear();
            for (const Uuid& id : bytesToRead)
                if (std::optional<Bytes> blob = readBytesToKeep(store, id)) bytes->emplace(id, std::move(*blob));
            store.removeAll(false);
        },
        // Rows that could not be deleted for another reason than the file's blockage come back at the next start.
        [this, taken, bytes](const std::exception_ptr&) {
            for (const PendingDeletions::Due& due : taken) {
                Blob blob;
                if (const auto found = bytes->find(due.id); found != bytes->end())
                    blob = std::make_shared<const Bytes>(std::move(found->second));
                finishDeletion(due, std::move(blob));
            }
            m_tasks.enforceLimits();
        },
        WriteQueue::Deletion{.ids = {}, .isEverything = true});
}

void HistoryRemovals::finishPendingDeletions() {
    const std::vector<PendingDeletions::Due> due = m_deletions.endUndoWindows();
    if (!m_writer.hasStore()) {
        for (const PendingDeletions::Due& removal : due) m_deletions.erase(removal.id);
        return;
    }
    // Nothing is written when nothing is to be deleted (a read-only store would refuse even an empty delete).
    if (due.empty()) return;
    std::vector<Uuid> ids;
    for (const PendingDeletions::Due& removal : due) ids.push_back(removal.id);
    m_writer.write([ids](HistoryStore& store) { store.remove(ids); },
                   [this, due](const std::exception_ptr& error) {
                       if (error)
                           Log::error(Log::Category::store)
                               << "Deleting on quit failed: " << HistoryWriter::describe(error);
                       for (const PendingDeletions::Due& removal : due) finishDeletion(removal, nullptr);
                   },
                   WriteQueue::Deletion{.ids = ids});
}

}  // namespace vanto
