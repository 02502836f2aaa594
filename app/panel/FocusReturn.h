#pragma once

#include "core/support/Clock.h"
#include "core/support/Scheduler.h"
#include "platform/Workspace.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace vanto {

// Gives the keyboard back to the application the panel opened over before a paste: activates it, polls until it
// is in front (a second activation after the first wait), then until it holds the keyboard focus, at most the
// settle time. The waits run on the scheduler, so
// the main thread stays free and the panel can open again meanwhile. Main thread only.
class FocusReturn {
public:
    static constexpr Seconds pollInterval{0.02};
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
    void poll(std::shared_ptr<Wait> wait);
    void settleFocus(std::shared_ptr<Wait> wait);
    bool isInFront(std::int64_t pid);

    Workspace& m_workspace;
    Clock& m_clock;
    Scheduler& m_scheduler;
};

}  // namespace vanto
