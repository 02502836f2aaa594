#pragma once

#include "platform/Workspace.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vanto {

// Applications set by the test: the frontmost one, the owners of windows, the installed names and icons; processes,
// the focus and activations for pasting.
class FakeWorkspace : public Workspace {
    // Keeps its watcher alive.
    class Watch : public FocusWatch {
    public:
        explicit Watch(std::shared_ptr<std::function<void()>> watcher) : m_watcher(std::move(watcher)) {}

    private:
        std::shared_ptr<std::function<void()>> m_watcher;
    };

public:
    std::optional<RunningApplication> frontmostApplication() override { return frontmost; }
    std::optional<RunningApplication> applicationOwning(Pasteboard::WindowId window) override {
        const auto found = owners.find(window);
        return found == owners.end() ? std::nullopt : std::optional(found->second);
    }
    std::optional<ClientId> clientOwning(Pasteboard::WindowId window) override {
        const auto found = windowClients.find(window);
        return found == windowClients.end() ? std::nullopt : std::optional(found->second);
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
    std::optional<ClientId> frontmostClient() override { return frontClient; }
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
    std::unique_ptr<FocusWatch> watchFocus(std::int64_t, std::function<void()> changed) override {
        auto watcher = std::make_shared<std::function<void()>>(std::move(changed));
        focusWatchers.push_back(watcher);
        return std::make_unique<Watch>(watcher);
    }

    // Another window of the process becomes the active one, as the window manager would tell.
    void activateWindowOf(std::optional<std::int64_t> pid) {
        moveFocus(pid, pid);
        if (activeWindowObserver) activeWindowObserver();
    }
    // The window manager moves the front and the keyboard focus, and the focus watches are told.
    void moveFocus(std::optional<std::int64_t> front, std::optional<std::int64_t> focus) {
        frontmostPid = front;
        focusPid = focus;
        std::vector<std::weak_ptr<std::function<void()>>> told(focusWatchers.begin(), focusWatchers.end());
        for (const auto& watcher : told)
            if (const auto alive = watcher.lock()) (*alive)();
    }
    std::size_t focusWatchCount() const {
        return std::size_t(std::count_if(focusWatchers.begin(), focusWatchers.end(),
                                         [](const auto& watcher) { return !watcher.expired(); }));
    }

    std::optional<RunningApplication> frontmost;
    std::optional<std::int64_t> frontmostPid;
    std::optional<ClientId> frontClient;
    std::optional<std::int64_t> focusPid;
    int focusQueries = 0;
    // Running processes and their applications.
    std::map<std::int64_t, RunningApplication> processes;
    bool activationWorks = true;
    std::vector<std::int64_t> activations;
    std::string role = "text";
    std::function<void()> activeWindowObserver;
    std::vector<std::weak_ptr<std::function<void()>>> focusWatchers;
    std::map<Pasteboard::WindowId, RunningApplication> owners;
    // The clients that made windows (readers of what the application offers).
    std::map<Pasteboard::WindowId, ClientId> windowClients;
    // Installed applications: identifier → display name.
    std::map<std::string, std::string> installed;
    // Icons of installed applications: identifier → icon name or path.
    std::map<std::string, std::string> icons;
    int iconLookups = 0;
    // What the desktop's menus offer.
    std::vector<InstalledApplication> menuApplications;
};

}  // namespace vanto
