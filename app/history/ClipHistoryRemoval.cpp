// Removal with undo, clearing, and the deletions still waiting at quit.
#include "app/history/ClipHistory.h"

#include "app/files/TemporaryFiles.h"
#include "core/support/Log.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace vanto {

std::optional<ClipHistory::Removal> ClipHistory::remove(const Uuid& id) {
    const std::optional<std::size_t> index = indexOf(id);
    if (!index) return std::nullopt;
    Removal removal{.item = items()[*index], .index = *index};
    writeItems([&](std::vector<ClipItem>& items) { items.erase(items.begin() + static_cast<std::ptrdiff_t>(*index)); });

    const std::uint64_t sequence = ++m_deletionSequence;
    PendingDeletion& pending = m_pendingDeletions[id];
    pending = PendingDeletion();
    pending.sequence = sequence;
    pending.deletedBlob = removal.deletedBlob;
    pending.timer = m_scheduler.after(undoWindow, [this, id, sequence] { deleteRemovedItem(id, sequence); });
    return removal;
}

void ClipHistory::deleteRemovedItem(const Uuid& id, std::uint64_t sequence) {
    const auto pending = m_pendingDeletions.find(id);
    if (pending == m_pendingDeletions.end() || pending->second.sequence != sequence) return;
    pending->second.isDeleting = true;

    // The bytes go with the removal record, for an undo that comes after the row is gone.
    const std::shared_ptr<Blob> slot = pending->second.deletedBlob.lock();
    if (slot && !*slot) *slot = m_blobs.find(id);
    if (!indexOf(id)) m_blobs.retainOnly([&](const Uuid& kept) { return kept != id; });

    if (!m_store) {
        finishDeletion(id, sequence, nullptr);
        enforceLimits();
        return;
    }
    const bool readsBlob = slot && !*slot;
    submitToStore(
        [id, readsBlob](HistoryStore& store) {
            std::optional<Bytes> blob;
            try {
                if (readsBlob) blob = store.blob(id);
                store.remove(id);
            } catch (const std::exception&) {
                // The row stays and comes back at the next launch.
            }
            return blob;
        },
        [this, id, sequence](StoreOutcome<std::optional<Bytes>> outcome) {
            Blob blob;
            if (outcome.succeeded() && outcome.value())
                blob = std::make_shared<const Bytes>(std::move(*outcome.value()));
            finishDeletion(id, sequence, std::move(blob));
            enforceLimits();
        });
}

void ClipHistory::finishDeletion(const Uuid& id, std::uint64_t sequence, Blob blob) {
    const auto pending = m_pendingDeletions.find(id);
    if (pending != m_pendingDeletions.end() && pending->second.sequence == sequence) {
        if (const std::shared_ptr<Blob> slot = pending->second.deletedBlob.lock(); slot && !*slot) *slot = blob;
        const bool isRestored = pending->second.isRestored;
        Blob restoredBlob = blob ? blob : pending->second.restoredBlob;
        m_pendingDeletions.erase(pending);
        // Undone while the row was going: the item is listed again, so it is saved again.
        if (isRestored)
            if (const std::optional<ClipItem> restored = item(id)) persist(*restored, std::move(restoredBlob));
    }
}

void ClipHistory::restore(const Removal& removal) {
    const Uuid& id = removal.item.id;
    const Blob deletedBlob = removal.deletedBlob ? *removal.deletedBlob : nullptr;
    bool rowIsGone = true;
    if (const auto pending = m_pendingDeletions.find(id); pending != m_pendingDeletions.end()) {
        rowIsGone = false;
        if (pending->second.isDeleting) {
            pending->second.isRestored = true;
            pending->second.restoredBlob = deletedBlob;
        } else {
            pending->second.timer.cancel();
            m_pendingDeletions.erase(pending);
        }
    }
    if (indexOf(id)) return;
    const std::size_t index = std::min(removal.index, items().size());
    writeItems([&](std::vector<ClipItem>& items) {
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(index), removal.item);
    });
    // A save that waited for a locked file may have left no row.
    if (rowIsGone || m_unsaved.contains(id)) persist(removal.item, deletedBlob);
}

void ClipHistory::clear() {
    // Whatever an index rebuild still running holds belongs to the items cleared now.
    m_searchIndex = SearchIndex();
    m_indexedVersion = -1;
    ++m_indexEpoch;
    writeItems([](std::vector<ClipItem>& items) { items.clear(); });

    // Removals still in their undo window lose their rows with all the others. As when their own deletion runs,
    // their bytes go with the removal records first, so that an undo brings them back whole.
    std::vector<std::pair<Uuid, std::uint64_t>> taken;
    std::vector<Uuid> bytesToRead;
    for (auto& [id, pending] : m_pendingDeletions) {
        // A deletion already under way is ahead of the clear in the store's queue and keeps its bytes itself.
        if (pending.isDeleting) continue;
        pending.timer.cancel();
        pending.isDeleting = true;
        taken.emplace_back(id, pending.sequence);
        const std::shared_ptr<Blob> slot = pending.deletedBlob.lock();
        if (slot && !*slot) *slot = m_blobs.find(id);
        if (slot && !*slot) bytesToRead.push_back(id);
    }
    m_blobs.clear();
    m_temporaryFiles.removeAll();
    if (!m_store) {
        for (const auto& [id, sequence] : taken) finishDeletion(id, sequence, nullptr);
        enforceLimits();
        return;
    }
    using StoredBytes = std::unordered_map<Uuid, Bytes>;
    submitToStore(
        [bytesToRead](HistoryStore& store) {
            StoredBytes bytes;
            try {
                for (const Uuid& id : bytesToRead)
                    if (std::optional<Bytes> blob = store.blob(id)) bytes.emplace(id, std::move(*blob));
                store.removeAll(false);
            } catch (const std::exception&) {
                // Rows that stay come back at the next launch.
            }
            return bytes;
        },
        [this, taken](StoreOutcome<StoredBytes> outcome) {
            for (const auto& [id, sequence] : taken) {
                Blob blob;
                if (outcome.succeeded())
                    if (const auto found = outcome.value().find(id); found != outcome.value().end())
                        blob = std::make_shared<const Bytes>(std::move(found->second));
                finishDeletion(id, sequence, std::move(blob));
            }
            enforceLimits();
        });
}

void ClipHistory::clear(StorageBreakdown::Category category) {
    std::vector<Uuid> ids;
    for (const ClipItem& item : items())
        if (StorageBreakdown::category(item) == category) ids.push_back(item.id);
    if (ids.empty()) return;

    const std::unordered_set<Uuid> removed(ids.begin(), ids.end());
    writeItems([&](std::vector<ClipItem>& items) {
        std::erase_if(items, [&](const ClipItem& item) { return removed.contains(item.id); });
    });
    forgetBlobsOfRemovedItems();
    if (category == StorageBreakdown::Category::images) m_temporaryFiles.removeAll();
    if (!m_store) {
        enforceLimits();
        return;
    }
    submitToStore([ids](HistoryStore& store) { store.remove(ids); },
                  [this](StoreOutcome<void> outcome) {
                      if (!outcome.succeeded())
                          Log::error(Log::Category::store) << "Clearing a kind failed: " << describe(outcome.error());
                      enforceLimits();
                  });
}

void ClipHistory::finishPendingDeletions(std::function<void()> done) {
    std::vector<Uuid> ids;
    for (auto pending = m_pendingDeletions.begin(); pending != m_pendingDeletions.end();) {
        // A deletion already under way is in the store's queue and finishes by itself.
        if (pending->second.isDeleting) {
            ++pending;
            continue;
        }
        pending->second.timer.cancel();
        ids.push_back(pending->first);
        pending = m_pendingDeletions.erase(pending);
    }
    if (!m_store) {
        if (done) done();
        return;
    }
    // The last attempt at saves that waited for a locked file: it waits for the lock as long as any statement does,
    // and no longer.
    m_lockRetry.cancel();
    if (!m_unsaved.empty()) writeUnsaved();
    // The store runs operations in order, so this one's end means that everything submitted before has run. With
    // nothing to delete it writes nothing (a read-only store would refuse even an empty delete).
    submitToStore(
        [ids](HistoryStore& store) {
            if (!ids.empty()) store.remove(ids);
        },
        [this, ids, done](StoreOutcome<void> outcome) {
            if (!outcome.succeeded() && !ids.empty())
                Log::error(Log::Category::store) << "Deleting on quit failed: " << describe(outcome.error());
            if (!m_unsaved.empty())
                Log::error(Log::Category::store)
                    << "Quitting with " << static_cast<long long>(m_unsaved.size())
                    << " copies not saved: the history file is still locked by another program";
            if (done) done();
        });
}

}  // namespace vanto
