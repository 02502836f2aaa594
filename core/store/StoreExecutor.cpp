#include "core/store/StoreExecutor.h"

#include "core/support/Log.h"

namespace vanto {

StoreExecutor::StoreExecutor(std::unique_ptr<HistoryStore> store)
    : m_store(std::move(store)), m_thread([this] { loop(); }) {}

StoreExecutor::StoreExecutor(Opening opening) : m_opening(std::move(opening)), m_thread([this] { loop(); }) {}

StoreExecutor::~StoreExecutor() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void StoreExecutor::drain() {
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_queue.empty() && !m_busy; });
}

void StoreExecutor::enqueue(Job job) {
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void StoreExecutor::loop() {
    for (;;) {
        Job job;
        // Set when the job fails without running: the operation before it met a lock a moment ago.
        std::exception_ptr failure;
        bool failsWithLock = false;
        {
            std::unique_lock lock(m_mutex);
            m_busy = false;
            if (m_queue.empty()) m_idle.notify_all();
            m_wake.wait(lock, [this] { return !m_queue.empty() || m_stopping; });
            // Stopping still runs what was queued before.
            if (m_queue.empty()) return;
            job = std::move(m_queue.front());
            m_queue.pop_front();
            m_busy = true;
            if (m_failingWithLock > 0) {
                --m_failingWithLock;
                failure = m_lockError;
                failsWithLock = true;
            }
        }
        HistoryStore* store = failsWithLock ? nullptr : openedStore(failure);
        std::exception_ptr error;
        try {
            error = job(store, failure);
        } catch (const std::exception& exception) {
            // Operations cannot throw here (their outcome carries the error); a throwing completion can.
            Log::fault(Log::Category::store) << "A store completion failed: " << exception.what();
        } catch (...) {
            Log::fault(Log::Category::store) << "A store completion failed";
        }
        if (!failsWithLock && StoreError::isLocked(error)) {
            std::lock_guard lock(m_mutex);
            m_lockError = error;
            m_failingWithLock = m_queue.size();
        }
    }
}

HistoryStore* StoreExecutor::openedStore(std::exception_ptr& failure) {
    if (m_store) return m_store.get();
    try {
        m_store = m_opening();
    } catch (...) {
        failure = std::current_exception();
    }
    return m_store.get();
}

}  // namespace vanto
