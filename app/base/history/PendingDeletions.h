#pragma once

#include "core/model/Bytes.h"
#include "core/support/Clock.h"
#include "core/support/Scheduler.h"
#include "core/support/Uuid.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vanto {

// The removals of the history whose row is not deleted yet: those inside their undo window, and those whose row is
// being deleted. Each removal has a number of its own, so that the end of an earlier removal of the same item, undone
// meanwhile, is told apart.
class PendingDeletions {
public:
    using Blob = std::shared_ptr<const Bytes>;

    // A removed item whose row is not deleted yet.
    struct RemovedItem {
        std::uint64_t sequence = 0;
        ScheduledCall timer;
        // The removal record's bytes, filled when the row is deleted so that a later undo still saves them.
        std::weak_ptr<Blob> deletedBlob;
        // The undo window has passed (or was cut short) and the row is being deleted.
        bool isDeleting = false;
        // An undo came while the row was being deleted: the item is saved again afterwards.
        bool isRestored = false;
        Blob restoredBlob;
        // A save of the item waited for the file when it was removed, and is dropped: its row may be missing or older.
        bool hasUnsavedChange = false;
    };
    // A removal whose row is to be deleted now.
    struct Due {
        Uuid id;
        std::uint64_t sequence = 0;
    };

    // `changed` is told when a removal starts or ends.
    PendingDeletions(Scheduler& scheduler, std::function<void()> changed)
        : m_scheduler(scheduler), m_changed(std::move(changed)) {}
    // Cancels every undo window: nothing is deleted after the history is gone.
    ~PendingDeletions();
    PendingDeletions(const PendingDeletions&) = delete;
    PendingDeletions& operator=(const PendingDeletions&) = delete;

    // Starts the undo window of a removal, replacing an earlier removal of the item; `due` runs when it ends.
    void start(const Uuid& id, std::weak_ptr<Blob> deletedBlob, Seconds window, std::function<void(const Due&)> due);
    // The item's removal, or none.
    RemovedItem* find(const Uuid& id);
    // The removal `due` names, while it is still the item's latest.
    RemovedItem* find(const Due& due);
    bool contains(const Uuid& id) const { return m_removed.contains(id); }
    void erase(const Uuid& id);
    // Cancels the undo window of a removal still inside it and forgets the removal.
    void cancel(const Uuid& id);
    // Cuts short every undo window still open: those removals are being deleted from now on.
    std::vector<Due> endUndoWindows();

    template <class Visit>
    void forEachID(Visit visit) const {
        for (const auto& [id, removed] : m_removed) visit(id);
    }
    std::size_t size() const { return m_removed.size(); }
    std::vector<Uuid> ids() const;

private:
    Scheduler& m_scheduler;
    std::function<void()> m_changed;
    std::unordered_map<Uuid, RemovedItem> m_removed;
    std::uint64_t m_sequence = 0;
};

}  // namespace vanto
