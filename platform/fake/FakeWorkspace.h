#pragma once

#include "platform/Workspace.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vanto {

// Applications set by the test: the frontmost one, the owners of windows, the installed names and icons; processes,
// the focus and activations for pasting.
class FakeWorkspace : public Workspace {
public:
    std::optional<RunningApplication> frontmostApplication() override { return frontmost; }
    std::optional<RunningApplication> applicationOwning(Pasteboard::WindowId window) override {
        const auto found = owners.find(window);
        return found == owners.end() ? std::nullopt : std::optional(found->second);
    }
    std::optional<std::string> applicationName(const std::string& bundleID) override {
        const auto found = installed.find(bundleID);
        return found == installed.end() ? std::nullopt : std::optional(found->second);
    }

    std::optional<std::string> applicationIcon(const std::string& bundleID) override {
        ++iconLookups;
        const auto found = icons.find(bundleID);
        return found == icons.end() ? std::nullopt : std::optional(found->second);
    }
    std::vector<InstalledApplication> installedApplications() override { return menuApplications; }
    std::optional<std::int64_t> frontmostProcess() override { return frontmostPid; }
    std::optional<std::int64_t> keyboardFocusProcess() override {
        ++focusQueries;
        return focusPid;
    }
    std::optional<RunningApplication> applicationOfProcess(std::int64_t pid) override {
        const auto found = processes.find(pid);
        return found == processes.end() ? std::nullopt : std::optional(found->second);
    }
    // Moves the focus and the front to the process when `activationWorks`.
    bool activate(std::int64_t pid) override {
        activations.push_back(pid);
        if (!processes.contains(pid)) return false;
        if (activationWorks) focusPid = frontmostPid = pid;
        return true;
    }
    std::string focusedRole(std::int64_t) override { return role; }
    void observeActiveWindow(std::function<void()> changed) override { activeWindowObserver = std::move(changed); }

    // Another window of the process becomes the active one, as the window manager would tell.
    void activateWindowOf(std::optional<std::int64_t> pid) {
        frontmostPid = focusPid = pid;
        if (activeWindowObserver) activeWindowObserver();
    }

    std::optional<RunningApplication> frontmost;
    std::optional<std::int64_t> frontmostPid;
    std::optional<std::int64_t> focusPid;
    int focusQueries = 0;
    // Running processes and their applications.
    std::map<std::int64_t, RunningApplication> processes;
    bool activationWorks = true;
    std::vector<std::int64_t> activations;
    std::string role = "text";
    std::function<void()> activeWindowObserver;
    std::map<Pasteboard::WindowId, RunningApplication> owners;
    // Installed applications: identifier → display name.
    std::map<std::string, std::string> installed;
    // Icons of installed applications: identifier → icon name or path.
    std::map<std::string, std::string> icons;
    int iconLookups = 0;
    // What the desktop's menus offer.
    std::vector<InstalledApplication> menuApplications;
};

}  // namespace vanto
