#pragma once

#include "platform/RunningProcesses.h"

#include <algorithm>
#include <vector>

namespace vanto {

// Processes set by the test. A process asked to quit ends at once when it is still listed with the same start
// time; every request is recorded.
class FakeRunningProcesses : public RunningProcesses {
public:
    std::vector<RunningApplication> applications() override {
        ++scans;
        return processes;
    }
    bool terminate(const RunningApplication& application) override {
        terminated.push_back(application);
        return std::erase_if(processes, [&](const RunningApplication& process) {
                   return process.pid == application.pid && process.startTime == application.startTime;
               }) > 0;
    }

    std::vector<RunningApplication> processes;
    std::vector<RunningApplication> terminated;
    int scans = 0;
};

}  // namespace vanto
