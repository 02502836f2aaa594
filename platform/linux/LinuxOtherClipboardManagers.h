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
// difference: a process that is new (a pid, start time and executable not seen before) is appended when it is a
// manager, and a process that has gone takes every entry with its pid out of the list. A process is a manager by the
// program it runs (its executable's file name), never by a name or a desktop entry: an entry's `sh -c "copyq …"` line
// starts a shell, which is no manager. Managers that run inside the desktop's shell (a panel applet) are not processes
// of their own and are not found.
class LinuxOtherClipboardManagers : public OtherClipboardManagers {
public:
    // A Linux manager: its name and the file names of the programs it runs.
    struct LinuxManager {
        std::string name;
        std::vector<std::string> executables;
    };
    static const std::vector<LinuxManager>& linuxManagers();
    // The manager whose program is the file at `executable` (an absolute path); none for any other program.
    static const LinuxManager* managerRunning(std::string_view executable);
    // A process counts when it has an identifier that is not `ownBundleID` (an empty one passes this test) and its
    // executable is a known manager's program.
    static bool countsAsManager(const RunningApplication& application, std::string_view ownBundleID);

    // The manager's own name for a process that no desktop entry names ("clipit.real" is "ClipIt").
    static RunningApplication named(RunningApplication application);

    LinuxOtherClipboardManagers(RunningProcesses& processes, std::string ownBundleID);

    std::optional<RunningApplication> running(const std::set<std::string>& excluding) override;
    void terminate(const RunningApplication& application) override;

    // The managers known now, in the order found.
    const std::vector<RunningApplication>& runningManagers() const { return m_runningManagers; }

private:
    // Brings the list up to date with a new reading of the managers' processes.
    void update(std::vector<RunningApplication> processes);

    RunningProcesses& m_processes;
    const std::string m_ownBundleID;
    std::vector<RunningApplication> m_runningManagers;
    // The managers' processes at the previous reading, sorted by pid, start time and executable.
    std::vector<RunningApplication> m_lastProcesses;
};

}  // namespace vanto
