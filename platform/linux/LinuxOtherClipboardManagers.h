#pragma once

#include "platform/OtherClipboardManagers.h"
#include "platform/RunningProcesses.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vanto {

// Other clipboard managers among the user's processes. Nothing is read before the first query; that query takes
// every manager running, and each later one reads the processes again and keeps the list current from the
// difference: a process that is new (a pid and start time not seen before) is appended when it is a manager, and a
// process that has gone takes every entry with its pid out of the list. Managers that run inside the desktop's
// shell (a panel applet) are not processes of their own and are not found.
class LinuxOtherClipboardManagers : public OtherClipboardManagers {
public:
    // Known identifiers, lower case: desktop-file ids and executable names.
    static const std::set<std::string>& bundleIDs();
    // Known application names, compared with case.
    static const std::set<std::string>& names();
    // A process counts when it has an identifier that is not `ownBundleID` (an empty one passes this test) and
    // that, lower-cased, is known, or else when its name is known.
    static bool countsAsManager(const RunningApplication& application, std::string_view ownBundleID);

    LinuxOtherClipboardManagers(RunningProcesses& processes, std::string ownBundleID);

    std::optional<RunningApplication> running(const std::set<std::string>& excluding) override;
    void terminate(const RunningApplication& application) override;

    // The managers known now, in the order found.
    const std::vector<RunningApplication>& runningManagers() const { return m_runningManagers; }

private:
    // Brings the list up to date with a new reading of the processes.
    void update(std::vector<RunningApplication> processes);

    RunningProcesses& m_processes;
    const std::string m_ownBundleID;
    bool m_isWatching = false;
    std::vector<RunningApplication> m_runningManagers;
    // The previous reading, sorted by pid and start time.
    std::vector<RunningApplication> m_lastProcesses;
};

}  // namespace vanto
