#include "core/store/StoreExecutor.h"

#include "core/support/Log.h"

namespace vanto {

StoreExecutor::StoreExecutor(std::unique_ptr<HistoryStore> store)
    : m_store(std::move(store)), m_isReadOnly(m_store->isReadOnly()), m_thread([this] { loop(); }) {}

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

void StoreExecutor::enqueue(std::function<void(HistoryStore&)> job) {
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void StoreExecutor::loop() {
    for (;;) {
        std::function<void(HistoryStore&)> job;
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
        }
        try {
            job(*m_store);
        } catch (const std::exception& error) {
            // Operations cannot throw here (their outcome carries the error); a throwing completion can.
            Log::fault(Log::Category::store) << "A store completion failed: " << error.what();
        } catch (...) {
            Log::fault(Log::Category::store) << "A store completion failed";
        }
    }
}

}  // namespace vanto
