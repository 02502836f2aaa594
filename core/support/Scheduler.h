#pragma once

#include "core/support/Clock.h"

#include <functional>
#include <memory>

namespace vanto {

// A pending callback of a Scheduler. Copies refer to the same callback; dropping every copy does not cancel it.
class ScheduledCall {
public:
    ScheduledCall() = default;
    void cancel();
    // True while the callback has neither run nor been cancelled.
    bool isPending() const;

    // For Scheduler implementations: the shared state of one call.
    struct State {
        std::function<void()> callback;
        bool cancelled = false;
        bool done = false;
    };
    explicit ScheduledCall(std::shared_ptr<State> state) : m_state(std::move(state)) {}
    // Runs the callback unless it was cancelled or has run already.
    static void fire(const std::shared_ptr<State>& state);

private:
    std::shared_ptr<State> m_state;
};

// The other time seam: deferred work. Callbacks run on the thread that owns the scheduler (the main thread).
// Deadlines count monotonic time, so one that passes while the machine sleeps fires at wake-up.
class Scheduler {
public:
    virtual ~Scheduler() = default;
    virtual ScheduledCall after(Seconds delay, std::function<void()> callback) = 0;
};

// Runs a callback every `interval` until cancelled; built on Scheduler::after.
class RepeatingCall {
public:
    RepeatingCall() = default;
    RepeatingCall(Scheduler& scheduler, Seconds interval, std::function<void()> callback);
    ~RepeatingCall();
    RepeatingCall(const RepeatingCall&) = delete;
    RepeatingCall& operator=(const RepeatingCall&) = delete;
    RepeatingCall(RepeatingCall&&) noexcept;
    RepeatingCall& operator=(RepeatingCall&&) noexcept;

    void cancel();
    bool isActive() const { return m_loop != nullptr; }

private:
    struct Loop;
    std::shared_ptr<Loop> m_loop;
};

}  // namespace vanto
