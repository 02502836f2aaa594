#pragma once

#include "app/base/history/HistoryWriter.h"
#include "app/base/history/UnwrittenRecord.h"
#include "app/base/history/WriteQueue.h"
#include "core/support/Uuid.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace vanto {

class Defaults;

// What the history's file has not taken, kept in the settings (UnwrittenRecord) so that it outlives the session:
// the copies not saved, told to the user at the next start, and the rows not deleted, which are deleted before the
// next load. The rows of removals still in their undo window count as not deleted from the moment of the removal
// until their deletion is made or the removal undone, so that a session that ends then (killed, a crash) brings no
// removed item back. Main thread only.
class UnwrittenWrites {
public:
    // What it learns of the history.
    struct History {
        // The history lists the item with this id: only the saves of listed items count as copies not saved.
        std::function<bool(const Uuid&)> isListed;
        // The ids of the removals whose row is not deleted yet.
        std::function<std::vector<Uuid>()> removedRows;
        std::function<void()> unsavedAtLastQuitChanged;
    };

    // `writer` must outlive it.
    UnwrittenWrites(HistoryWriter& writer, History history);

    // At start: takes what the last session recorded. From then on what waits for the file is recorded in `defaults`
    // as soon as it waits (see record), and kept until it is written. `defaults` must outlive this.
    void take(Defaults& defaults);
    // Keeps what waits for the file now in the settings given to take, when it changed.
    void record();
    // At quit, once the last attempt has run: counts and logs what the file never took.
    void countAtQuit();
    // At quit, after countAtQuit: records how many copies could not be saved and which rows could not be deleted, or
    // removes the entries when there are none.
    void save(Defaults& defaults) const;

    // Copies the last session could not save before it quit; 0 once the user has been told.
    std::int64_t unsavedAtLastQuit() const { return m_unsavedAtLastQuit; }
    void dismissUnsavedAtLastQuit();

    // Queues the deletions to make before the load (those the last session could not make, and a clear of a saved
    // history not read yet), once, ahead of the load and of the saves of a store that came late.
    void queueDeletionsBeforeLoad();
    // The saved history not read yet is cleared: every row goes before the load.
    void deleteEverythingBeforeLoad();

private:
    HistoryWriter& m_writer;
    History m_history;

    std::int64_t m_unsavedCopies = 0;
    std::int64_t m_unsavedAtLastQuit = 0;
    std::optional<WriteQueue::Deletion> m_unmadeDeletions;
    // Made before the load, and kept until made.
    std::optional<WriteQueue::Deletion> m_deletionsBeforeLoad;
    bool m_areDeletionsBeforeLoadQueued = false;
    // Where what waits for the file is recorded, and what the record holds now.
    Defaults* m_defaults = nullptr;
    UnwrittenRecord::Contents m_recorded;
};

}  // namespace vanto
