#pragma once

#include "core/store/StoreExecutor.h"
#include "core/support/Clock.h"
#include "core/support/Scheduler.h"
#include "core/support/Uuid.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class QObject;

namespace vanto {

// Every write of the history to its file, in the order the history made them. While the file cannot take writes
// (another program holds it locked, its disk is full, it cannot be written, a folder or a device stands at its
// path), the writes wait here in that order and
// are tried again, first after firstRetry, then after twice the delay before each time, up to longestRetry; writes
// made meanwhile wait behind them. Nothing reaches the file out of order: once a write meets such a blockage, the
// writes already on their way are refused on the store's thread and wait as well.
//
// A write is made when its turn comes, so that a save writes the item as it is listed then, or nothing once it is
// gone. Its outcome is handed over on the context's thread once the file took it, or refused it for another reason.
class WriteQueue {
public:
    // What stands in the way of writing the file.
    enum class Blockage { none, locked, diskFull, readOnly, notAFile };
    // A write as it runs: `work` on the store's thread (it throws on failure), `done` with its outcome on the
    // context's thread.
    struct Run {
        std::function<void(HistoryStore&)> work;
        std::function<void(const std::exception_ptr&)> done;
    };
    // Makes a write's run when its turn comes; none drops the write.
    using Make = std::function<std::optional<Run>()>;
    // Told when the file stops or starts taking writes, with the error that stopped it.
    using BlockageChanged = std::function<void(Blockage, const std::exception_ptr&)>;
    // Told when writes start to wait, and when an attempt has ended or been given up: what waits may have changed.
    using WaitingChanged = std::function<void()>;
    // The rows a write deletes, kept so that deletions the file never took can be made later.
    struct Deletion {
        std::vector<Uuid> ids;
        // Every row.
        bool isEverything = false;

        // Adds what `later` deletes; after a deletion of everything only that counts, as nothing written after the
        // first write that waits reaches the file.
        void add(const Deletion& later);

        friend bool operator==(const Deletion&, const Deletion&) = default;
    };

    // Short locks (a backup's read, a checkpoint) are over within seconds; a lock held for minutes, or a full disk,
    // costs an attempt a minute.
    static constexpr Seconds firstRetry{2.0};
    static constexpr Seconds longestRetry{60.0};

    // Outcomes are posted to `context`, which must outlive the store given to setStore.
    WriteQueue(QObject& context, Scheduler& scheduler, BlockageChanged blockageChanged,
               WaitingChanged waitingChanged = {});
    ~WriteQueue();
    WriteQueue(const WriteQueue&) = delete;
    WriteQueue& operator=(const WriteQueue&) = delete;

    // The store to write to; none forgets every write that waits.
    void setStore(StoreExecutor* store);

    // Saves the item with this id; an earlier save of it that still waits gives way.
    void save(const Uuid& id, Make make);
    // Any other write; `waits` is called when it first has to wait.
    void write(Make make, std::function<void()> waits = {});
    // A write that deletes `rows`.
    void remove(Make make, Deletion rows);

    Blockage blockage() const { return m_blockage; }
    // A save of the item has not reached the file yet.
    bool isSaveWaiting(const Uuid& id) const { return m_saves.contains(id); }
    // The saves not written yet whose item `counts`, and the other writes not made yet.
    std::size_t unwrittenSaves(const std::function<bool(const Uuid&)>& counts) const;
    std::size_t unwrittenOthers() const;
    // The deletions not made yet, as one; none when there are none.
    std::optional<Deletion> unmadeDeletions() const;

    // At quit: once the writes under way have ended, makes one last attempt at those that wait (waiting for a lock
    // as long as any statement does, and no longer), then calls `done`.
    void finish(std::function<void()> done);

    // The blockage an operation's failure means; none for any other failure.
    static Blockage blockageOf(const std::exception_ptr& error);

private:
    struct Entry {
        std::optional<Uuid> savedID;
        Make make;
        std::function<void()> waits;
        std::optional<Deletion> deletion;
        bool isRunning = false;
    };
    // The first write that met a blockage, as the store's thread saw it: the writes after it are refused until the
    // next attempt starts. Touched on the store's thread only.
    struct Gate {
        std::exception_ptr blockedBy;
    };

    void add(Entry entry);
    std::uint64_t append(Entry entry);
    // Makes the entry's run and starts it on its own.
    void start(std::uint64_t number);
    // Makes the entry's run and counts it as under way; none when the entry was dropped.
    std::optional<Run> takeTurn(std::uint64_t number);
    // Starts every waiting write as one attempt, in order, stopping at the first that meets a blockage.
    void attempt();
    // The outcome of a write that ran or was refused.
    void ended(std::uint64_t number, const std::exception_ptr& error,
               const std::function<void(const std::exception_ptr&)>& done);
    void waitFor(std::uint64_t number);
    void forget(std::uint64_t number);
    void block(Blockage blockage, const std::exception_ptr& error);
    void unblock();
    void scheduleRetry();
    // What follows once no write is under way: the next attempt, or the end of a finish.
    void settled();

    QObject& m_context;
    Scheduler& m_scheduler;
    BlockageChanged m_blockageChanged;
    WaitingChanged m_waitingChanged;
    StoreExecutor* m_store = nullptr;
    std::shared_ptr<Gate> m_gate = std::make_shared<Gate>();

    // By number, in the order made.
    std::map<std::uint64_t, Entry> m_entries;
    std::uint64_t m_nextNumber = 0;
    // The saves that wait, by item.
    std::unordered_map<Uuid, std::uint64_t> m_saves;
    // Writes under way on the store's thread.
    std::size_t m_running = 0;

    Blockage m_blockage = Blockage::none;
    ScheduledCall m_retry;
    Seconds m_nextRetry = firstRetry;
    bool m_attemptsWhenSettled = false;
    std::function<void()> m_finished;
    bool m_hasMadeLastAttempt = false;
};

}  // namespace vanto
