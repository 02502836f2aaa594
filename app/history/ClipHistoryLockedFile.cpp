// Saving and loading while another program holds the history file locked: what waits stays in memory and is tried
// again with a growing interval, and once more at quit.
#include "app/history/ClipHistory.h"

#include "core/support/Log.h"

#include <algorithm>
#include <unordered_set>

namespace vanto {

namespace {

// One save of a batch that waited for the lock.
struct WaitingSave {
    ClipItem item;
    ClipHistory::Blob blob;
    std::uint64_t change = 0;
};

}  // namespace

void ClipHistory::markUnsaved(const Uuid& id) {
    m_unsaved[id] = ++m_unsavedChanges;
}

void ClipHistory::fileWasLocked(const std::exception_ptr& error) {
    if (m_storeWait != StoreWait::locked) {
        Log::error(Log::Category::store) << "The history file is locked by another program: " << describe(error);
        setStoreWait(StoreWait::locked);
    }
    scheduleLockRetry();
}

void ClipHistory::scheduleLockRetry() {
    if (m_lockRetry.isPending()) return;
    m_lockRetry = m_scheduler.after(m_nextLockRetry, [this] { retryLockedFile(); });
    m_nextLockRetry = std::min(m_nextLockRetry * 2, longestLockRetry);
}

void ClipHistory::retryLockedFile() {
    if (!m_store) return;
    // The load, once it succeeds, writes what waits.
    if (m_lockedLoad) {
        load(m_lockedLoad->retentionDays, *m_lockedLoad->defaults);
        return;
    }
    writeUnsaved();
}

void ClipHistory::writeUnsaved() {
    if (!m_store) return;
    std::unordered_set<Uuid> listed;
    listed.reserve(items().size());
    for (const ClipItem& item : items()) listed.insert(item.id);
    // A removed item's save is dropped; while its removal can still be undone it waits, as its row may not exist.
    std::erase_if(m_unsaved, [&](const auto& entry) {
        return !listed.contains(entry.first) && !m_pendingDeletions.contains(entry.first);
    });

    std::vector<WaitingSave> saves;
    for (auto item = items().rbegin(); item != items().rend(); ++item)
        if (const auto unsaved = m_unsaved.find(item->id); unsaved != m_unsaved.end())
            saves.push_back({.item = *item, .blob = m_blobs.held(item->id), .change = unsaved->second});
    if (saves.empty()) {
        if (m_unsaved.empty())
            fileIsFree();
        else
            scheduleLockRetry();
        return;
    }
    submitToStore(
        [saves](HistoryStore& store) {
            // One outcome per save tried; none after the first that meets the lock, which would only wait again.
            std::vector<std::exception_ptr> outcomes;
            for (const WaitingSave& save : saves) {
                try {
                    store.save(save.item, save.blob ? std::optional<Bytes>(*save.blob) : std::nullopt);
                    outcomes.emplace_back();
                } catch (...) {
                    outcomes.push_back(std::current_exception());
                    if (StoreError::isLocked(outcomes.back())) break;
                }
            }
            return outcomes;
        },
        [this, saves](StoreOutcome<std::vector<std::exception_ptr>> outcome) {
            // The batch as a whole fails only when it could not start (the file could not be opened).
            std::vector<std::exception_ptr> outcomes =
                outcome.succeeded() ? std::move(outcome.value()) : std::vector{outcome.error()};
            bool metLock = false;
            long long saved = 0;
            for (std::size_t index = 0; index < outcomes.size(); ++index) {
                const WaitingSave& save = saves[index];
                metLock = metLock || StoreError::isLocked(outcomes[index]);
                saved += outcomes[index] ? 0 : 1;
                if (const auto unsaved = m_unsaved.find(save.item.id);
                    unsaved != m_unsaved.end() && unsaved->second == save.change)
                    m_unsaved.erase(unsaved);
                saveEnded(save.item.id, save.blob, outcomes[index]);
            }
            if (metLock) return;
            Log::info(Log::Category::store) << "Saved " << saved << " copies that waited for the history file";
            // Changes made while these were written are written next.
            writeUnsaved();
        });
}

void ClipHistory::fileIsFree() {
    if (m_storeWait != StoreWait::locked || m_lockedLoad) return;
    m_lockRetry.cancel();
    m_nextLockRetry = firstLockRetry;
    Log::info(Log::Category::store) << "The history file is free again: the history is saved from now on";
    setStoreWait(StoreWait::none);
}

}  // namespace vanto
