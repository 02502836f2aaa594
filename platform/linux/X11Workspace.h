#pragma once

#include "platform/Workspace.h"
#include "platform/linux/DesktopEntries.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

struct xcb_connection_t;
struct xcb_get_property_reply_t;
class QSocketNotifier;

namespace vanto {

// Applications as X11 windows tell them. A window names its application by _GTK_APPLICATION_ID,
// _KDE_NET_WM_DESKTOP_FILE or WM_CLASS, in that order; a WM_CLASS is matched to the StartupWMClass of an
// installed desktop entry, else taken as it is. A window that names nothing (such as a clipboard owner's helper
// window) is traced to its client leader, then through _NET_WM_PID to a managed window of the same process.
// Processes are told by _NET_WM_PID of a window or its client leader; clients by the X server (the X-Resource
// extension's client ids), which names the one that made any window, a toolkit's hidden selection window too. Works
// on a connection of its own; changes of
// _NET_ACTIVE_WINDOW are watched on a second one while someone observes them, and focus watches share a third, which
// selects nothing while no watch lives. Main thread only.
class X11Workspace : public Workspace {
public:
    explicit X11Workspace(DesktopEntries& entries);
    ~X11Workspace() override;
    X11Workspace(const X11Workspace&) = delete;
    X11Workspace& operator=(const X11Workspace&) = delete;

    std::optional<RunningApplication> frontmostApplication() override;
    std::optional<RunningApplication> applicationOwning(Pasteboard::WindowId window) override;
    std::optional<ClientId> clientOwning(Pasteboard::WindowId window) override;
    std::optional<std::string> applicationName(const std::string& bundleID) override;
    std::optional<std::string> applicationIcon(const std::string& bundleID) override;
    std::vector<InstalledApplication> installedApplications() override;
    std::optional<std::int64_t> frontmostProcess() override;
    std::optional<ClientId> frontmostClient() override;
    std::optional<std::int64_t> keyboardFocusProcess() override;
    std::optional<RunningApplication> applicationOfProcess(std::int64_t pid) override;
    // Sends _NET_ACTIVE_WINDOW as a pager would (source 2), with a fresh server time.
    bool activate(std::int64_t pid) override;
    // Through AT-SPI, within focusedRoleLimit.
    std::string focusedRole(std::int64_t pid) override;
    void observeActiveWindow(std::function<void()> changed) override;
    // The process's client windows report the focus entering or leaving them (or a window inside them), the root
    // window the changes of _NET_ACTIVE_WINDOW.
    std::unique_ptr<FocusWatch> watchFocus(std::int64_t pid, std::function<void()> changed) override;

    static constexpr std::chrono::milliseconds focusedRoleLimit{100};

private:
    struct FocusEvents;
    class Watch;

    std::optional<std::uint32_t> activeWindow();
    // The first of the window and its ancestors that names a process.
    std::optional<std::int64_t> namedProcess(std::uint32_t window);
    std::optional<std::uint32_t> processOf(std::uint32_t window);
    std::uint32_t serverTime();
    std::optional<RunningApplication> identify(std::uint32_t window);
    std::optional<RunningApplication> named(std::uint32_t window);
    std::optional<std::uint32_t> pid(std::uint32_t window);
    using PropertyReply = std::unique_ptr<xcb_get_property_reply_t, void (*)(void*)>;
    PropertyReply read(std::uint32_t window, const char* property, std::uint32_t type);
    std::vector<std::uint32_t> cardinals(std::uint32_t window, const char* property, std::uint32_t type);
    std::string text(std::uint32_t window, const char* property, std::uint32_t type);
    std::uint32_t atom(const char* name);
    void watchActiveWindow();
    void stopWatching();
    void drainWatch();

    DesktopEntries& m_entries;
    xcb_connection_t* m_connection = nullptr;
    std::uint32_t m_root = 0;
    // The server names the client that made a window.
    bool m_knowsClients = false;
    // Made on first use: its property changes tell the server's time.
    std::uint32_t m_clockWindow = 0;
    std::unordered_map<std::string, std::uint32_t> m_atoms;
    xcb_connection_t* m_watch = nullptr;
    std::unique_ptr<QSocketNotifier> m_watchNotifier;
    std::function<void()> m_activeWindowChanged;
    std::shared_ptr<FocusEvents> m_focusEvents;
};

}  // namespace vanto
