/*
 * Activates an application and polls until it has come forward and holds the keyboard. One Wait
 * record passes from run through poll to settleFocus, and each stage sets its own deadline in it.
 * A deadline that passes moves the wait on instead of ending it, so done is reached even if the
 * application never responds.
 */
#include "app/panel/FocusReturn.h"

#include "core/support/Log.h"

#include <cstdio>
#include <memory>

namespace vanto {

// The state of one run, kept alive by the scheduled calls, so that overlapping runs have separate
// deadlines.
struct FocusReturn::Wait {
    RunningApplication application;
    Seconds start{};
    Seconds deadline{};
    bool secondTried = false;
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
    wait->deadline = wait->start + firstWait;
    wait->done = std::move(done);
    m_workspace.activate(application->pid);
    // The first check is immediate: with the application already in front and focused, done runs
    // before run returns.
    poll(std::move(wait));
}

bool FocusReturn::isInFront(std::int64_t pid) {
    // With no known process in front the comparison is false, so the wait goes on.
    return m_workspace.frontmostProcess() == pid;
}

void FocusReturn::poll(std::shared_ptr<Wait> wait) {
    const std::int64_t pid = wait->application.pid;
    const bool inFront = isInFront(pid);
    if (!inFront && m_clock.uptime() < wait->deadline) {
        m_scheduler.after(pollInterval, [this, wait] { poll(wait); });
        return;
    }
    // The first deadline has passed. The flag allows one more activation; after about 0.6 + 0.4
    // seconds the focus stage starts regardless.
    if (!inFront && !wait->secondTried) {
        wait->secondTried = true;
        m_workspace.activate(pid);
        wait->deadline = m_clock.uptime() + secondWait;
        m_scheduler.after(pollInterval, [this, wait] { poll(wait); });
        return;
    }
    wait->deadline = m_clock.uptime() + settle;
    settleFocus(std::move(wait));
}

void FocusReturn::settleFocus(std::shared_ptr<Wait> wait) {
    // Keys may go as soon as the server has given the application the keyboard: they reach its window after the
    // focus change. The settle time bounds the wait for a window manager that moves the focus late, or never.
    if (m_workspace.keyboardFocusProcess() != wait->application.pid && m_clock.uptime() < wait->deadline) {
        m_scheduler.after(pollInterval, [this, wait] { settleFocus(wait); });
        return;
    }
    // Asked again, since the front application can change while the focus settles.
    const bool active = isInFront(wait->application.pid);
    char elapsed[48];
    std::snprintf(elapsed, sizeof elapsed, "%.6f seconds", (m_clock.uptime() - wait->start).count());
    const std::string& id = wait->application.bundleID;
    Log::notice(Log::Category::paste) << "Returned focus to " << (id.empty() ? std::string("unknown") : id) << ": "
                                      << (active ? "true" : "false") << " after " << elapsed;
    wait->done();
}

}  // namespace vanto
