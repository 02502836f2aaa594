#include "tests/support/ManualTime.h"

#include <algorithm>

namespace vanto::testing {

ScheduledCall ManualTime::after(Seconds delay, std::function<void()> callback) {
    auto state = std::make_shared<ScheduledCall::State>();
    state->callback = std::move(callback);
    m_entries.push_back({m_uptime + std::max(delay, Seconds(0)), m_sequence++, state});
    return ScheduledCall(state);
}

void ManualTime::advance(Seconds duration) {
    const Seconds end = m_uptime + duration;
    for (;;) {
        auto due = std::min_element(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
            return a.deadline != b.deadline ? a.deadline < b.deadline : a.sequence < b.sequence;
        });
        if (due == m_entries.end() || due->deadline > end) break;
        Entry entry = *due;
        m_entries.erase(due);
        m_now = m_now + (entry.deadline - m_uptime).count();
        m_uptime = entry.deadline;
        if (!entry.state->cancelled && !entry.state->done) ++m_fired;
        ScheduledCall::fire(entry.state);
    }
    m_now = m_now + (end - m_uptime).count();
    m_uptime = end;
}

std::size_t ManualTime::pendingCount() const {
    return static_cast<std::size_t>(std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& e) {
        return !e.state->cancelled && !e.state->done;
    }));
}

}  // namespace vanto::testing
