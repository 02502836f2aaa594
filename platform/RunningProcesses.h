#pragma once

#include "platform/Workspace.h"

#include <vector>

namespace vanto {

// The user's own running processes, each as the application it runs. Main thread only.
class RunningProcesses {
public:
    virtual ~RunningProcesses() = default;

    // The processes running now, by pid, each with its pid and start time; read afresh at every call. Processes
    // that have ended but were not yet collected by their parent are not running.
    virtual std::vector<RunningApplication> applications() = 0;
    // Asks that very process to quit (SIGTERM), checking again first that a process of this user with that pid
    // still runs and started at the same time, so that a pid taken over by another process is never signalled.
    // Nothing waits for it to end. Whether the request was sent.
    virtual bool terminate(const RunningApplication& application) = 0;
};

}  // namespace vanto
