#pragma once

#include "app/base/history/BlobCache.h"
#include "app/base/history/HistoryList.h"
#include "app/base/history/HistoryWriter.h"
#include "core/model/ClipItem.h"
#include "core/store/StorageBreakdown.h"
#include "core/support/Clock.h"
#include "core/support/Scheduler.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

namespace vanto {

class Defaults;

// Keeps the history's file in step with its list: the load (merged with what the session holds), the saves of items,
// the limits (ClipHistory::storage and what exceeds the caps), and the purge by age. Main thread only.
class HistoryPersistence {
public:
    using Blob = BlobCache::Blob;

    // The limit check waits this long after the last copy, so a burst of copies costs one check.
    static constexpr Seconds limitCheckDelay{2.0};

    // What it tells the history.
    struct Events {
        // A load has read the saved history.
        std::function<void()> savedHistoryRead;
        std::function<void()> storageChanged;
    };

    // Every reference must outlive it.
    HistoryPersistence(Clock& clock, Scheduler& scheduler, HistoryList& list, HistoryWriter& writer, BlobCache& blobs,
                       Events events);
    ~HistoryPersistence();
    HistoryPersistence(const HistoryPersistence&) = delete;
    HistoryPersistence& operator=(const HistoryPersistence&) = delete;

    const StorageBreakdown& storage() const { return m_storage; }

    // See ClipHistory::load. The deletions that wait for the load are queued before it (UnwrittenWrites).
    void load(int retentionDays, Defaults& defaults, std::function<void()> done);
    // Saves a persistable item as it is listed when its turn comes; its bytes stay in memory until a save that
    // carries them succeeds.
    void save(const ClipItem& item, Blob blob);
    // Removes what exceeds the caps (media first beyond the byte cap) and recomputes storage(); then `done`.
    void enforceLimits(std::function<void()> done = {});
    // Recomputes storage() now: what exceeds the caps leaves the file with the next save.
    void recountStorage();
    // A copy came: the limits are checked once the copies stop for limitCheckDelay.
    void scheduleLimitCheck();
    // Removes every item copied before now minus the days, from memory at once and from the store after.
    void purge(int olderThanDays);
    // Queues the deletion of the displaced rows on its own, ahead of a write that is not a save.
    void deleteDisplacedRows();
    // The store was closed: nothing is deleted from it any more.
    void storeClosed() { m_displacedRows.clear(); }
    // The list was cleared, or a kind of items was: a load on its way leaves out those rows.
    void listCleared();
    void kindCleared(StorageBreakdown::Category category);

private:
    using Sizes = std::unordered_map<Uuid, std::int64_t>;
    struct LoadedRows;
    // When the rows of items over the limits leave the file: at once, or with the next save (see m_displacedRows).
    enum class OverflowRows { deleteAtOnce, deleteWithNextSave };

    void loaded(LoadedRows rows, Date cutoff, Defaults& defaults, std::function<void()> done);
    // Puts the placeholders of the records of protected items removed at the last quit into the list, and removes
    // the records.
    void restoreRemovedSecrets(Defaults& defaults, std::vector<ClipItem> placeholders);
    void unpinLegacyItems();
    std::vector<ClipItem> mergedWithSession(std::vector<ClipItem> loaded);
    void limitLoadedHistory(double unreadBefore, std::function<void()> done);
    // What a save's outcome means: the bytes it carried are safe, or it failed.
    void saveEnded(const Uuid& id, const Blob& blob, const std::exception_ptr& error);
    void enforceLimits(std::function<void()> done, OverflowRows rows);
    void applyLimits(Sizes storedSizes, std::function<void()> done, OverflowRows rows = OverflowRows::deleteAtOnce);
    // The displaced rows a save took care of (deleted, or tried and failed) are no longer due.
    void displacedRowsSettled(const std::vector<Uuid>& ids);
    void setStorage(StorageBreakdown storage);

    Clock& m_clock;
    Scheduler& m_scheduler;
    HistoryList& m_list;
    HistoryWriter& m_writer;
    BlobCache& m_blobs;
    Events m_events;

    StorageBreakdown m_storage;
    // Rows of items that the limit check after copies took off the list, not deleted from the file yet. The next save
    // deletes them in its own transaction, so that a copy at the limits writes the file once, its row taking their
    // pages; any other write, the hourly purge among them, deletes them first, and so does the quit.
    std::vector<Uuid> m_displacedRows;
    // What was cleared while a load was on its way: the rows it read of those are gone from the file as well, as the
    // clears reach the file after it.
    struct ClearsDuringLoad {
        bool all = false;
        std::vector<StorageBreakdown::Category> categories;
    };
    std::optional<ClearsDuringLoad> m_clearsDuringLoad;
    ScheduledCall m_limitCheck;
};

}  // namespace vanto
