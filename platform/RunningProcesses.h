#pragma once

#include "platform/Workspace.h"

#include <functional>
#include <vector>

namespace vanto {

// The user's own running processes of this login session (another seat, a nested or a remote session of the
// same user are not this one), each as the application it runs. Main thread only.
class RunningProcesses {
public:
    virtual ~RunningProcesses() = default;

    // Which processes a caller wants, judged by what a scan learnt (identifier, name, executable) alone.
    using Filter = std::function<bool(const RunningApplication&)>;

    // The processes running now that `wanted` accepts (all without it), by pid, each with its pid and start time.
    // Processes that have ended but were not yet collected by their parent are not running.
    virtual std::vector<RunningApplication> applications(const Filter& wanted = {}) = 0;
    // Asks that very process to quit (SIGTERM), checking again first that a process of this user and this session
    // with that pid still runs, started at the same time and runs the same executable, so that a pid taken over by
    // another process, a process that has started another program since, or a process of another session, is
    // never signalled.
    // Nothing waits for it to end. Whether the request was sent.
    virtual bool terminate(const RunningApplication& application) = 0;
};

}  // namespace vanto
