#pragma once

#include "app/base/history/BlobCache.h"
#include "app/base/history/HistoryList.h"
#include "app/base/history/HistoryWriter.h"
#include "app/base/history/PendingDeletions.h"
#include "core/model/ClipItem.h"
#include "core/support/Clock.h"
#include "core/support/Scheduler.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

namespace vanto {

class TemporaryFiles;

// The user's removals from the history and the deletions of their rows: a removed item leaves the list at once, its
// row goes once the undo window has passed (or at a clear, or at quit), and an undo before or after that puts it
// back whole, with its bytes. Main thread only.
class HistoryRemovals {
public:
    using Blob = BlobCache::Blob;

    // Between a removal and the deletion of its row; the panel offers undo for as long.
    static constexpr Seconds undoWindow{8.0};

    // One removal, for undo.
    struct Removal {
        ClipItem item;
        // The item's index when it was removed.
        std::size_t index = 0;
        // Filled with the item's bytes when its row is deleted, so that an undo that comes later still saves them;
        // they live as long as the holder keeps the removal.
        std::shared_ptr<Blob> deletedBlob = std::make_shared<Blob>();
    };

    // What the removals ask of the history besides its list.
    struct Tasks {
        // Saves a listed item again, with its bytes.
        std::function<void(const ClipItem&, Blob)> save;
        // Holds the history to its limits once rows are gone.
        std::function<void()> enforceLimits;
        // The removals whose row is not deleted yet (pending()) changed.
        std::function<void()> pendingChanged;
    };

    // Every reference must outlive it.
    HistoryRemovals(Scheduler& scheduler, HistoryList& list, HistoryWriter& writer, BlobCache& blobs,
                    TemporaryFiles& temporaryFiles, Tasks tasks);

    // Takes the item out of the list; its row goes after undoWindow unless restored first.
    std::optional<Removal> remove(const Uuid& id);
    // Puts a removed item back at its index (or at the end). After the row was deleted, saves it again.
    void restore(const Removal& removal);
    // After the list was emptied: the rows of removals still undoable go with every other row (at once without a
    // store), their bytes kept with the removal records first; the bytes in memory and the temporary files go too.
    void clear();
    // At quit: deletes the rows of removals still in their undo window (forgets them without a store).
    void finishPendingDeletions();
    // The removals whose row is not deleted yet.
    const PendingDeletions& pending() const { return m_deletions; }

private:
    void deleteRemovedItem(const PendingDeletions::Due& due);
    void finishDeletion(const PendingDeletions::Due& due, Blob blob);

    HistoryList& m_list;
    HistoryWriter& m_writer;
    BlobCache& m_blobs;
    TemporaryFiles& m_temporaryFiles;
    Tasks m_tasks;

    PendingDeletions m_deletions;
};

}  // namespace vanto
