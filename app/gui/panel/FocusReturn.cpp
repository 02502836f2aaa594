#include "app/gui/panel/FocusReturn.h"

#include "core/support/Log.h"

#include <cstdio>
#include <memory>

namespace vanto {

struct FocusReturn::Wait {
    RunningApplication application;
    Seconds start{};
    Seconds deadline{};
    bool secondTried = false;
    // In front, or given up on: waiting for the keyboard focus.
    bool settling = false;
    bool finished = false;
    std::unique_ptr<FocusWatch> watch;
    ScheduledCall timeout;
    std::function<void()> done;
};

FocusReturn::FocusReturn(Workspace& workspace, Clock& clock, Scheduler& scheduler)
    : m_workspace(workspace), m_clock(clock), m_scheduler(scheduler) {}

void FocusReturn::run(const std::optional<RunningApplication>& application, bool thisAppIsActive,
                      std::int64_t ownProcess, std::function<void()> done) {
    if (!thisAppIsActive || !application || application->pid == 0 || application->pid == ownProcess) {
        done();
        return;
    }
    auto wait = std::make_shared<Wait>();
    wait->application = *application;
    wait->start = m_clock.uptime();
    wait->done = std::move(done);
    // Watched before the activation, so that no change it brings is missed.
    wait->watch = m_workspace.watchFocus(application->pid, [this, weak = std::weak_ptr<Wait>(wait)] {
        if (const auto alive = weak.lock()) advance(alive);
    });
    setDeadline(wait, firstWait);
    m_workspace.activate(application->pid);
    advance(wait);
}

bool FocusReturn::isInFront(std::int64_t pid) {
    return m_workspace.frontmostProcess() == pid;
}

void FocusReturn::setDeadline(const std::shared_ptr<Wait>& wait, Seconds after) {
    wait->deadline = m_clock.uptime() + after;
    wait->timeout.cancel();
    wait->timeout = m_scheduler.after(after, [this, wait] { advance(wait); });
}

void FocusReturn::advance(const std::shared_ptr<Wait>& wait) {
    if (wait->finished) return;
    const std::int64_t pid = wait->application.pid;
    const bool timedOut = m_clock.uptime() >= wait->deadline;
    if (!wait->settling) {
        if (!isInFront(pid)) {
            if (!timedOut) return;
            if (!wait->secondTried) {
                wait->secondTried = true;
                m_workspace.activate(pid);
                setDeadline(wait, secondWait);
                return advance(wait);
            }
        }
        wait->settling = true;
        setDeadline(wait, settle);
    }
    // Keys may go as soon as the server has given the application the keyboard: they reach its window after the
    // focus change. The settle time bounds the wait for a window manager that moves the focus late, or never.
    if (m_workspace.keyboardFocusProcess() != pid && m_clock.uptime() < wait->deadline) return;
    finish(wait);
}

void FocusReturn::finish(const std::shared_ptr<Wait>& wait) {
    wait->finished = true;
    wait->timeout.cancel();
    wait->watch.reset();
    const bool active = isInFront(wait->application.pid);
    char elapsed[48];
    std::snprintf(elapsed, sizeof elapsed, "%.6f seconds", (m_clock.uptime() - wait->start).count());
    const std::string& id = wait->application.bundleID;
    Log::notice(Log::Category::paste) << "Returned focus to " << (id.empty() ? std::string("unknown") : id) << ": "
                                      << (active ? "true" : "false") << " after " << elapsed;
    wait->done();
}

}  // namespace vanto
