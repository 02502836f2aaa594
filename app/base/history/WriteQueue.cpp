/*
 * Numbers each write, keeps it in m_entries until the file has taken or finally refused it, and
 * tries again what a blockage held back. With no blockage, start sends a write to the store's
 * thread by itself; otherwise it stays in the map until attempt sends all that wait as one call.
 * Outcomes come back through ended, which forgets the write or puts it back to waiting, and
 * settled then decides whether an attempt or the end of a finish follows. The gate carries a
 * blockage from one write to the next on the store's thread, before the context's thread hears of
 * it.
 */
#include "app/base/history/WriteQueue.h"

#include "app/base/history/StoreCall.h"
#include "core/support/Log.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace vanto {

WriteQueue::WriteQueue(QObject& context, Scheduler& scheduler, BlockageChanged blockageChanged,
                       WaitingChanged waitingChanged)
    : m_context(context),
      m_scheduler(scheduler),
      m_blockageChanged(std::move(blockageChanged)),
      m_waitingChanged(std::move(waitingChanged)) {}

WriteQueue::~WriteQueue() {
    m_retry.cancel();
}

WriteQueue::Blockage WriteQueue::blockageOf(const std::exception_ptr& error) {
    if (!error) return Blockage::none;
    try {
        std::rethrow_exception(error);
    } catch (const StoreError& storeError) {
        if (storeError.isLocked()) return Blockage::locked;
        if (storeError.isOutOfSpace()) return Blockage::diskFull;
        if (storeError.isReadOnly()) return Blockage::readOnly;
        // A StoreError of another kind leaves the try and counts as no blockage, so ended reports
        // it instead of trying again.
        if (storeError.isNotAFile()) return Blockage::notAFile;
    } catch (const std::filesystem::filesystem_error& fileError) {
        // A file written again at its path (see HistoryStore) needs its folder and room beside the old one.
        const std::error_code code = fileError.code();
        if (code == std::errc::no_space_on_device) return Blockage::diskFull;
        if (code == std::errc::permission_denied || code == std::errc::operation_not_permitted ||
            code == std::errc::read_only_file_system)
            return Blockage::readOnly;
    } catch (...) {
    }
    return Blockage::none;
}

void WriteQueue::setStore(StoreExecutor* store) {
    m_store = store;
    // Writes already handed over hold the old gate, so a blockage met there never refuses the
    // writes of a new store.
    m_gate = std::make_shared<Gate>();
    if (store) return;
    // Closing the store drops what waits: it is never written now.
    m_entries.clear();
    m_saves.clear();
    // No outcome will count the dropped writes down, as ended ignores numbers it does not find.
    // m_nextNumber is not reset, so a late outcome cannot match a new entry either.
    m_running = 0;
    m_retry.cancel();
    m_nextRetry = firstRetry;
    m_attemptsWhenSettled = false;
    m_blockage = Blockage::none;
}

void WriteQueue::save(const Uuid& id, Make make) {
    if (!m_store) return;
    // The new save goes to the end: with item A as 1, B as 2 and A again as 3, B is written first
    // and then A. A save already under way is no longer in m_saves and is left to run.
    if (const auto waiting = m_saves.find(id); waiting != m_saves.end()) forget(waiting->second);
    const std::uint64_t number = append({.savedID = id, .make = std::move(make), .waits = {}, .deletion = {}});
    // Set before start, as takeTurn takes it out again; the other way round the item would still
    // count as waiting while its save runs.
    m_saves[id] = number;
    if (m_blockage == Blockage::none)
        start(number);
    else if (m_waitingChanged)
        m_waitingChanged();
}

void WriteQueue::write(Make make, std::function<void()> waits) {
    add({.savedID = std::nullopt, .make = std::move(make), .waits = std::move(waits), .deletion = std::nullopt});
}

void WriteQueue::remove(Make make, Deletion rows) {
    add({.savedID = std::nullopt, .make = std::move(make), .waits = {}, .deletion = std::move(rows)});
}

void WriteQueue::add(Entry entry) {
    if (!m_store) return;
    const std::uint64_t number = append(std::move(entry));
    if (m_blockage == Blockage::none) {
        start(number);
        return;
    }
    waitFor(number);
    if (m_waitingChanged) m_waitingChanged();
}

// m_saves holds only waiting saves, so one under way is not counted; unwrittenOthers goes through
// m_entries and counts those under way too.
std::size_t WriteQueue::unwrittenSaves(const std::function<bool(const Uuid&)>& counts) const {
    return static_cast<std::size_t>(
        std::count_if(m_saves.begin(), m_saves.end(), [&](const auto& save) { return counts(save.first); }));
}

std::size_t WriteQueue::unwrittenOthers() const {
    return static_cast<std::size_t>(
        std::count_if(m_entries.begin(), m_entries.end(), [](const auto& entry) { return !entry.second.savedID; }));
}

std::optional<WriteQueue::Deletion> WriteQueue::unmadeDeletions() const {
    std::optional<Deletion> unmade;
    for (const auto& [number, entry] : m_entries) {
        if (!entry.deletion) continue;
        if (!unmade) unmade = Deletion{};
        unmade->add(*entry.deletion);
    }
    return unmade;
}

void WriteQueue::Deletion::add(const Deletion& later) {
    isEverything = isEverything || later.isEverything;
    if (isEverything)
        ids.clear();
    else
        ids.insert(ids.end(), later.ids.begin(), later.ids.end());
}

void WriteQueue::finish(std::function<void()> done) {
    if (!m_store) {
        done();
        return;
    }
    // The last attempt is made by settled, at once or when the writes under way have ended, so the
    // timer must not start another.
    m_retry.cancel();
    m_finished = std::move(done);
    m_hasMadeLastAttempt = false;
    settled();
}

std::uint64_t WriteQueue::append(Entry entry) {
    const std::uint64_t number = ++m_nextNumber;
    m_entries.emplace(number, std::move(entry));
    return number;
}

void WriteQueue::start(std::uint64_t number) {
    std::optional<Run> run = takeTurn(number);
    if (!run) return;
    callStore(
        *m_store, m_context,
        [gate = m_gate, work = std::move(run->work)](HistoryStore& store) {
            // Write 4 may meet a lock while 5 and 6 are already queued on this thread. They fail
            // here with 4's error without running, so all three come back as blocked and are tried
            // again in the order 4, 5, 6.
            if (gate->blockedBy) std::rethrow_exception(gate->blockedBy);
            try {
                work(store);
            } catch (...) {
                if (blockageOf(std::current_exception()) != Blockage::none) gate->blockedBy = std::current_exception();
                throw;
            }
        },
        [this, number, done = std::move(run->done)](StoreOutcome<void> outcome) {
            ended(number, outcome.error(), done);
            settled();
        });
}

std::optional<WriteQueue::Run> WriteQueue::takeTurn(std::uint64_t number) {
    Entry& entry = m_entries.at(number);
    std::optional<Run> run = entry.make();
    if (!run) {
        forget(number);
        return std::nullopt;
    }
    entry.isRunning = true;
    ++m_running;
    // From here the run carries the item as it is now, so a further save of it must be queued
    // behind this one, not replace it.
    if (entry.savedID)
        if (const auto save = m_saves.find(*entry.savedID); save != m_saves.end() && save->second == number)
            m_saves.erase(save);
    return run;
}

void WriteQueue::attempt() {
    if (!m_store) return;
    std::vector<std::uint64_t> numbers;
    std::vector<std::function<void(HistoryStore&)>> works;
    std::vector<std::function<void(const std::exception_ptr&)>> dones;
    for (auto entry = m_entries.begin(); entry != m_entries.end();) {
        // Stepped on first, as takeTurn may erase this entry.
        const std::uint64_t number = (entry++)->first;
        std::optional<Run> run = takeTurn(number);
        if (!run) continue;
        numbers.push_back(number);
        works.push_back(std::move(run->work));
        dones.push_back(std::move(run->done));
    }
    if (numbers.empty()) {
        // Nothing was left to write.
        unblock();
        settled();
        return;
    }
    callStore(
        *m_store, m_context,
        [gate = m_gate, works = std::move(works)](HistoryStore& store) {
            // settled calls attempt only with nothing under way, so the writes the old blockage
            // refused have all come back before the gate opens.
            gate->blockedBy = nullptr;
            // One outcome per write tried; none after the first that meets a blockage.
            std::vector<std::exception_ptr> outcomes;
            for (const auto& work : works) {
                try {
                    work(store);
                    outcomes.emplace_back();
                } catch (...) {
                    outcomes.push_back(std::current_exception());
                    if (blockageOf(outcomes.back()) != Blockage::none) {
                        gate->blockedBy = outcomes.back();
                        break;
                    }
                }
            }
            return outcomes;
        },
        [this, numbers, dones](StoreOutcome<std::vector<std::exception_ptr>> outcome) {
            // The attempt fails as a whole only when it could not start (the file could not be opened).
            const std::vector<std::exception_ptr> outcomes =
                outcome.succeeded() ? std::move(outcome.value()) : std::vector{outcome.error()};
            long long written = 0;
            for (std::size_t index = 0; index < numbers.size(); ++index) {
                // Of five writes where the third finds the disk full there are three outcomes: two
                // written, one blocked, and the last two go back to waiting untried. If the call
                // could not start, its one error goes to the first write.
                if (index < outcomes.size()) {
                    written += outcomes[index] ? 0 : 1;
                    ended(numbers[index], outcomes[index], dones[index]);
                } else if (m_entries.contains(numbers[index])) {
                    waitFor(numbers[index]);
                }
            }
            if (written > 0)
                Log::info(Log::Category::store) << "Wrote " << written << " changes that waited for the history file";
            // An attempt stops at the first write that meets a blockage.
            if (blockageOf(outcomes.back()) == Blockage::none) {
                // Changes made while these were written are written next.
                if (m_entries.empty())
                    unblock();
                else
                    m_attemptsWhenSettled = true;
            }
            settled();
        });
}

void WriteQueue::ended(std::uint64_t number, const std::exception_ptr& error,
                       const std::function<void(const std::exception_ptr&)>& done) {
    // Forgotten meanwhile: the store was closed.
    if (!m_entries.contains(number)) return;
    const Blockage blockage = blockageOf(error);
    if (blockage == Blockage::none) {
        // Forgotten before done is called, so that a done asking unmadeDeletions no longer finds
        // this write.
        forget(number);
        done(error);
        return;
    }
    // Blocked first, so that a write told it waits sees why.
    block(blockage, error);
    waitFor(number);
}

void WriteQueue::waitFor(std::uint64_t number) {
    Entry& entry = m_entries.at(number);
    // add passes writes that never ran; only those sent to the store's thread were counted.
    if (entry.isRunning) {
        entry.isRunning = false;
        --m_running;
    }
    if (entry.savedID) {
        const auto [save, isFirst] = m_saves.try_emplace(*entry.savedID, number);
        // A later save of the item waits already, and writes it as it is then.
        if (!isFirst && save->second != number) {
            forget(number);
            return;
        }
    }
    // Taken out before the call, so that it is told once however often the write is refused.
    if (entry.waits) std::exchange(entry.waits, {})();
}

void WriteQueue::forget(std::uint64_t number) {
    const auto entry = m_entries.find(number);
    if (entry == m_entries.end()) return;
    if (entry->second.isRunning) --m_running;
    if (entry->second.savedID)
        if (const auto save = m_saves.find(*entry->second.savedID); save != m_saves.end() && save->second == number)
            m_saves.erase(save);
    m_entries.erase(entry);
}

void WriteQueue::block(Blockage blockage, const std::exception_ptr& error) {
    const bool changed = blockage != m_blockage;
    m_blockage = blockage;
    // During a finish the last attempt replaces the timer; settled schedules again afterwards if
    // the file is still blocked.
    if (!m_finished) scheduleRetry();
    if (changed) m_blockageChanged(blockage, error);
}

void WriteQueue::unblock() {
    m_retry.cancel();
    m_nextRetry = firstRetry;
    m_attemptsWhenSettled = false;
    if (m_blockage == Blockage::none) return;
    m_blockage = Blockage::none;
    m_blockageChanged(Blockage::none, nullptr);
}

void WriteQueue::scheduleRetry() {
    // Several writes refused in a row each come through here; they start one timer and double the
    // delay once.
    if (m_retry.isPending()) return;
    m_retry = m_scheduler.after(m_nextRetry, [this] {
        m_attemptsWhenSettled = true;
        settled();
    });
    // The delays run 2, 4, 8, 16, 32 and then 60 seconds, as 64 is cut to the limit.
    m_nextRetry = std::min(m_nextRetry * 2, longestRetry);
}

void WriteQueue::settled() {
    if (m_waitingChanged) m_waitingChanged();
    if (m_running > 0) return;
    if (m_finished) {
        // The last attempt ends in settled again; the flag then lets it through to the end,
        // blocked or not.
        if (m_blockage != Blockage::none && !m_hasMadeLastAttempt) {
            m_hasMadeLastAttempt = true;
            attempt();
            return;
        }
        const std::function<void()> finished = std::exchange(m_finished, {});
        // The history may go on after a finish (an uninstall keeps it in memory).
        if (m_blockage != Blockage::none) scheduleRetry();
        finished();
        return;
    }
    if (m_blockage == Blockage::none || !m_attemptsWhenSettled) return;
    m_attemptsWhenSettled = false;
    attempt();
}

}  // namespace vanto
