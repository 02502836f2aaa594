#pragma once

#include "core/support/Clock.h"
#include "core/support/Scheduler.h"
#include "platform/Workspace.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace vanto {

// Gives the keyboard back to the application the panel opened over before a paste: activates it, waits until it
// is in front (a second activation after the first wait), then until it holds the keyboard focus, at most the
// settle time. Each wait ends at the focus change the workspace reports, its time being only the deadline; the
// waits run on the event loop, so the main thread stays free and the panel can open again meanwhile. Main thread
// only.
class FocusReturn {
public:
    static constexpr Seconds firstWait{0.6};
    static constexpr Seconds secondWait{0.4};
    // After the application came forward, the longest wait for it to hold the keyboard focus.
    static constexpr Seconds settle{0.15};

    FocusReturn(Workspace& workspace, Clock& clock, Scheduler& scheduler);

    // `done` runs once the wait is over, whether or not the application came forward; at once, without a log line,
    // when this application is not in front, there is no application or it is this one.
    void run(const std::optional<RunningApplication>& application, bool thisAppIsActive, std::int64_t ownProcess,
             std::function<void()> done);

private:
    struct Wait;
    // Moves the wait on as far as the focus allows; called at each focus change and at each deadline.
    void advance(const std::shared_ptr<Wait>& wait);
    void setDeadline(const std::shared_ptr<Wait>& wait, Seconds after);
    void finish(const std::shared_ptr<Wait>& wait);
    bool isInFront(std::int64_t pid);

    Workspace& m_workspace;
    Clock& m_clock;
    Scheduler& m_scheduler;
};

}  // namespace vanto
