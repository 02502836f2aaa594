#include "platform/linux/LinuxOtherClipboardManagers.h"

#include "core/support/Log.h"

#include <algorithm>
#include <iterator>
#include <tuple>

namespace vanto {

namespace {

// One process is one pid with one start time, running one program: a process that has run another program in its
// place since (a manager another one) ends as the first and starts as the second.
bool before(const RunningApplication& a, const RunningApplication& b) {
    return std::tie(a.pid, a.startTime, a.executable) < std::tie(b.pid, b.startTime, b.executable);
}

}  // namespace

const std::vector<LinuxOtherClipboardManagers::LinuxManager>& LinuxOtherClipboardManagers::linuxManagers() {
    // As their Debian packages install them: the desktop entry's Name and the programs that run.
    static const std::vector<LinuxManager> managers = {
        {"CopyQ", {"copyq"}},
        {"GPaste", {"gpaste-daemon", "gpaste-ui"}},
        {"Diodon", {"diodon"}},
        {"Parcellite", {"parcellite"}},
        // /usr/bin/clipit is a shell script that starts clipit.real.
        {"ClipIt", {"clipit", "clipit.real"}},
        {"Clipboard Manager", {"xfce4-clipman"}},
        {"Klipper", {"klipper"}},
    };
    return managers;
}

const LinuxOtherClipboardManagers::LinuxManager* LinuxOtherClipboardManagers::managerRunning(
    std::string_view executable) {
    const std::string_view fileName = executable.substr(executable.rfind('/') + 1);
    for (const LinuxManager& manager : linuxManagers())
        if (std::find(manager.executables.begin(), manager.executables.end(), fileName) != manager.executables.end())
            return &manager;
    return nullptr;
}

RunningApplication LinuxOtherClipboardManagers::named(RunningApplication application) {
    // Only a process that no desktop entry names is called by its file name.
    if (application.name != application.bundleID) return application;
    if (const LinuxManager* manager = managerRunning(application.executable)) application.name = manager->name;
    return application;
}

bool LinuxOtherClipboardManagers::countsAsManager(const RunningApplication& application, std::string_view ownBundleID) {
    if (application.bundleID.empty()) return false;
    if (!ownBundleID.empty() && application.bundleID == ownBundleID) return false;
    return managerRunning(application.executable) != nullptr;
}

LinuxOtherClipboardManagers::LinuxOtherClipboardManagers(RunningProcesses& processes, std::string ownBundleID)
    : m_processes(processes), m_ownBundleID(std::move(ownBundleID)) {}

std::optional<RunningApplication> LinuxOtherClipboardManagers::running(const std::set<std::string>& excluding) {
    // Processes other than managers cannot change the list: a pid runs one process at a time, so a manager's
    // entry goes when its own process is gone.
    update(m_processes.applications(
        [this](const RunningApplication& process) { return countsAsManager(process, m_ownBundleID); }));
    for (const RunningApplication& manager : m_runningManagers)
        if (!excluding.contains(manager.bundleID)) return manager;
    return std::nullopt;
}

void LinuxOtherClipboardManagers::terminate(const RunningApplication& application) {
    if (!m_processes.terminate(application))
        Log::error(Log::Category::app) << "Quitting another clipboard manager failed: process " << application.pid
                                       << " is no longer the one found";
}

void LinuxOtherClipboardManagers::update(std::vector<RunningApplication> processes) {
    std::sort(processes.begin(), processes.end(), before);
    // The first reading has nothing before it: every manager running is new.
    std::vector<RunningApplication> ended;
    std::set_difference(m_lastProcesses.begin(), m_lastProcesses.end(), processes.begin(), processes.end(),
                        std::back_inserter(ended), before);
    std::vector<RunningApplication> started;
    std::set_difference(processes.begin(), processes.end(), m_lastProcesses.begin(), m_lastProcesses.end(),
                        std::back_inserter(started), before);
    // Ends first: a pid taken over since the last reading is an end and a start at once.
    for (const RunningApplication& process : ended)
        std::erase_if(m_runningManagers, [&](const RunningApplication& manager) { return manager.pid == process.pid; });
    for (const RunningApplication& process : started) m_runningManagers.push_back(named(process));
    m_lastProcesses = std::move(processes);
}

}  // namespace vanto
