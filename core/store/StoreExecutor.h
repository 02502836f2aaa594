#pragma once

#include "core/store/HistoryStore.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>

namespace vanto {

// What one queued store operation gave: its value, or the exception it threw.
template <class T>
class StoreOutcome {
public:
    static StoreOutcome success(T value) { return StoreOutcome(std::move(value), nullptr); }
    static StoreOutcome failure(std::exception_ptr error) { return StoreOutcome(std::nullopt, std::move(error)); }

    bool succeeded() const { return !m_error; }
    std::exception_ptr error() const { return m_error; }
    // The value; rethrows the operation's exception when it failed.
    T& value() {
        if (m_error) std::rethrow_exception(m_error);
        return *m_value;
    }

private:
    StoreOutcome(std::optional<T> value, std::exception_ptr error) : m_value(std::move(value)), m_error(error) {}

    std::optional<T> m_value;
    std::exception_ptr m_error;
};

template <>
class StoreOutcome<void> {
public:
    static StoreOutcome success() { return StoreOutcome(nullptr); }
    static StoreOutcome failure(std::exception_ptr error) { return StoreOutcome(std::move(error)); }

    bool succeeded() const { return !m_error; }
    std::exception_ptr error() const { return m_error; }
    // Rethrows the operation's exception when it failed.
    void value() const {
        if (m_error) std::rethrow_exception(m_error);
    }

private:
    explicit StoreOutcome(std::exception_ptr error) : m_error(std::move(error)) {}

    std::exception_ptr m_error;
};

// Owns the store and runs every operation on it on one thread of its own, one at a time and in call order, so
// that no save overtakes an earlier delete. Each operation's outcome goes to its completion callback, called on
// the executor's thread right after the operation; callers post it on to their own thread.
//
// When an operation fails because another program holds the file locked (StoreError::isLocked), the operations
// queued behind it at that moment fail the same way at once: each would otherwise wait for the lock again, and a
// burst of saves, or a quit, would wait that long for every one of them.
class StoreExecutor {
public:
    using Opening = std::function<std::unique_ptr<HistoryStore>()>;

    explicit StoreExecutor(std::unique_ptr<HistoryStore> store);
    // For a file that could not be opened because another program held it locked: `opening` runs on the executor's
    // thread before each operation until it succeeds, and an operation that comes while it fails fails with its
    // error.
    explicit StoreExecutor(Opening opening);
    // Runs what is queued, then stops the thread.
    ~StoreExecutor();
    StoreExecutor(const StoreExecutor&) = delete;
    StoreExecutor& operator=(const StoreExecutor&) = delete;

    // Queues `work(store)` after everything queued before; several store calls in one `work` run with nothing
    // in between. `completion(StoreOutcome<R>)` gets its result, R being what `work` returns.
    template <class Work, class Completion>
    void submit(Work work, Completion completion) {
        using Result = std::invoke_result_t<Work&, HistoryStore&>;
        enqueue([work = std::move(work), completion = std::move(completion)](
                    HistoryStore* store, const std::exception_ptr& failure) mutable {
            StoreOutcome<Result> outcome = store ? run<Result>(work, *store) : StoreOutcome<Result>::failure(failure);
            std::exception_ptr error = outcome.error();
            completion(std::move(outcome));
            return error;
        });
    }

    // Blocks until every operation queued so far, and its completion, has run. Never call it from a completion.
    void drain();

private:
    // Runs one operation on the store, or fails it with `failure` when there is no store; returns its error.
    using Job = std::function<std::exception_ptr(HistoryStore* store, const std::exception_ptr& failure)>;

    template <class Result, class Work>
    static StoreOutcome<Result> run(Work& work, HistoryStore& store) {
        try {
            if constexpr (std::is_void_v<Result>) {
                work(store);
                return StoreOutcome<void>::success();
            } else {
                return StoreOutcome<Result>::success(work(store));
            }
        } catch (...) {
            return StoreOutcome<Result>::failure(std::current_exception());
        }
    }

    void enqueue(Job job);
    void loop();
    // The store, opened now if it was not yet; none with `failure` set when the opening fails.
    HistoryStore* openedStore(std::exception_ptr& failure);

    std::unique_ptr<HistoryStore> m_store;
    Opening m_opening;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Job> m_queue;
    // The lock the last operation met, and how many of the operations queued behind it still fail with it.
    std::exception_ptr m_lockError;
    std::size_t m_failingWithLock = 0;
    bool m_busy = false;
    bool m_stopping = false;
    std::thread m_thread;
};

}  // namespace vanto
