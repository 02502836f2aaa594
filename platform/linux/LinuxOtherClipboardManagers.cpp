#include "platform/linux/LinuxOtherClipboardManagers.h"

#include "core/support/Log.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <tuple>

namespace vanto {

namespace {

std::string lowerCased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// One process is one pid with one start time.
bool before(const RunningApplication& a, const RunningApplication& b) {
    return std::tie(a.pid, a.startTime) < std::tie(b.pid, b.startTime);
}

}  // namespace

const std::set<std::string>& LinuxOtherClipboardManagers::bundleIDs() {
    static const std::set<std::string> ids = {
        // Managers known from the Mac.
        "org.p0deje.maccy", "com.wiheads.paste", "com.tapbots.pastebot2mac", "com.generalarcade.flycut",
        "com.clipy-app.clipy", "com.fiplab.copyclip", "com.fiplab.copyclip2", "com.softwareambience.unclutter",
        // Linux managers: desktop-file ids and executables as their Debian packages install them.
        "com.github.hluk.copyq", "copyq",                     // copyq
        "org.gnome.gpaste.ui", "gpaste-daemon", "gpaste-ui",  // gpaste-2
        "diodon",                                             // diodon
        "parcellite",                                         // parcellite
        "clipit", "clipit.real",                              // clipit
        "xfce4-clipman",                                      // xfce4-clipman
        "org.kde.klipper", "klipper",                         // plasma-workspace
    };
    return ids;
}

const std::set<std::string>& LinuxOtherClipboardManagers::names() {
    static const std::set<std::string> names = {
        "Maccy", "Paste",  "Pastebot", "Flycut",     "Clipy",  "CopyClip", "PasteNow", "Copied",
        "Unclutter", "CopyQ", "GPaste", "Diodon", "Parcellite", "ClipIt", "Clipman",  "Klipper",
    };
    return names;
}

bool LinuxOtherClipboardManagers::countsAsManager(const RunningApplication& application,
                                                  std::string_view ownBundleID) {
    if (application.bundleID.empty()) return false;
    if (!ownBundleID.empty() && application.bundleID == ownBundleID) return false;
    return bundleIDs().contains(lowerCased(application.bundleID)) || names().contains(application.name);
}

LinuxOtherClipboardManagers::LinuxOtherClipboardManagers(RunningProcesses& processes, std::string ownBundleID)
    : m_processes(processes), m_ownBundleID(std::move(ownBundleID)) {}

std::optional<RunningApplication> LinuxOtherClipboardManagers::running(const std::set<std::string>& excluding) {
    update(m_processes.applications());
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
    if (!m_isWatching) {
        m_isWatching = true;
        m_runningManagers.clear();
        std::copy_if(processes.begin(), processes.end(), std::back_inserter(m_runningManagers),
                     [this](const RunningApplication& process) { return countsAsManager(process, m_ownBundleID); });
    } else {
        std::vector<RunningApplication> ended;
        std::set_difference(m_lastProcesses.begin(), m_lastProcesses.end(), processes.begin(), processes.end(),
                            std::back_inserter(ended), before);
        std::vector<RunningApplication> started;
        std::set_difference(processes.begin(), processes.end(), m_lastProcesses.begin(), m_lastProcesses.end(),
                            std::back_inserter(started), before);
        // Ends first: a pid taken over since the last reading is an end and a start at once.
        for (const RunningApplication& process : ended)
            std::erase_if(m_runningManagers,
                          [&](const RunningApplication& manager) { return manager.pid == process.pid; });
        for (const RunningApplication& process : started)
            if (countsAsManager(process, m_ownBundleID)) m_runningManagers.push_back(process);
    }
    m_lastProcesses = std::move(processes);
}

}  // namespace vanto
