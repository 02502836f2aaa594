/*
 * Keeps the state of a call in one shared State, so cancelling or firing through one copy settles
 * it for the others. A RepeatingCall owns a Loop that has one such call pending at a time and arms
 * the next at each firing. The Loop holds the Scheduler by reference, so the scheduler must exist
 * whenever it arms.
 */
#include "core/support/Scheduler.h"

namespace vanto {

void ScheduledCall::cancel() {
    if (m_state) {
        m_state->cancelled = true;
        m_state->callback = nullptr;
    }
}

bool ScheduledCall::isPending() const { return m_state && !m_state->cancelled && !m_state->done; }

void ScheduledCall::fire(const std::shared_ptr<State>& state) {
    if (state->cancelled || state->done) return;
    // Settled and moved out before running, so a callback that cancels its own call does not
    // destroy the function being executed.
    state->done = true;
    auto callback = std::move(state->callback);
    state->callback = nullptr;
    if (callback) callback();
}

struct RepeatingCall::Loop : std::enable_shared_from_this<Loop> {
    Scheduler& scheduler;
    Seconds interval;
    std::function<void()> callback;
    ScheduledCall next;
    bool stopped = false;

    Loop(Scheduler& s, Seconds i, std::function<void()> c) : scheduler(s), interval(i), callback(std::move(c)) {}

    void arm() {
        // A strong pointer here could form a cycle through next and its State, keeping the Loop
        // alive.
        std::weak_ptr<Loop> weak = shared_from_this();
        next = scheduler.after(interval, [weak] {
            auto self = weak.lock();
            if (!self || self->stopped) return;
            self->arm();  // re-arm first, so a callback that cancels the loop wins
            self->callback();
        });
    }
};

RepeatingCall::RepeatingCall(Scheduler& scheduler, Seconds interval, std::function<void()> callback)
    : m_loop(std::make_shared<Loop>(scheduler, interval, std::move(callback))) {
    // Arming waits until here because shared_from_this needs the owning shared_ptr to exist.
    m_loop->arm();
}

RepeatingCall::~RepeatingCall() { cancel(); }

RepeatingCall::RepeatingCall(RepeatingCall&& other) noexcept : m_loop(std::move(other.m_loop)) {}

RepeatingCall& RepeatingCall::operator=(RepeatingCall&& other) noexcept {
    if (this != &other) {
        cancel();
        m_loop = std::move(other.m_loop);
    }
    return *this;
}

void RepeatingCall::cancel() {
    if (!m_loop) return;
    m_loop->stopped = true;
    m_loop->next.cancel();
    m_loop.reset();
}

}  // namespace vanto
