#pragma once

#include "platform/Pasteboard.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vanto {

// An X client: one connection to the display server, named as the server names it, by the base of the ids it makes
// (X-Resource's client id). A program makes its windows on its one connection, its toolkit's hidden selection window
// among them; the server knows the connection however the program reaches it (from a sandbox, through a relay, over
// TCP), where it may know no process or name the relay's. 0 is the server itself, never a reader.
using ClientId = std::uint32_t;

// A running application: the one capture credits with a copy, or another clipboard manager.
struct RunningApplication {
    // The desktop-file id without ".desktop" ("org.gnome.Terminal", "firefox"), else the WM_CLASS class.
    std::string bundleID;
    // The desktop file's Name, else the WM_CLASS class.
    std::string name;
    // Its process and when that process started (clock ticks after boot, as /proc gives it): together they name
    // this very process, also after its pid has been reused. 0 when unknown.
    std::int64_t pid = 0;
    std::uint64_t startTime = 0;
    // Its desktop entry names the TerminalEmulator category.
    bool isTerminalEmulator = false;
    // The program file the process runs (its /proc/<pid>/exe), for a process found among the running ones; empty
    // otherwise. Unlike the identifier and name, a desktop entry cannot lend it to another program (a shell that an
    // entry's `sh -c …` line starts runs /bin/sh).
    std::string executable{};
    // The client that made the window it was found by (the active window, for the application in front); 0 when
    // unknown.
    ClientId client = 0;

    friend bool operator==(const RunningApplication&, const RunningApplication&) = default;
};

// An application the user can start from the desktop's menus.
struct InstalledApplication {
    std::string bundleID;
    std::string name;

    friend bool operator==(const InstalledApplication&, const InstalledApplication&) = default;
};

// A watch of the focus (Workspace::watchFocus); dropping it ends the watch.
class FocusWatch {
public:
    virtual ~FocusWatch() = default;
};

// The running and installed applications, as far as capture and pasting need them. Main thread only.
class Workspace {
public:
    virtual ~Workspace() = default;

    // The application of the active window; none without one or when it names no application.
    virtual std::optional<RunningApplication> frontmostApplication() = 0;
    // The application of the client that owns the window (a clipboard owner); none when the window and its client
    // leader tell nothing.
    virtual std::optional<RunningApplication> applicationOwning(Pasteboard::WindowId window) = 0;
    // The client that made the window (a reader of what we offer asks with it), as the display server tells it,
    // whatever the window says of itself; none when the server cannot tell or that client has gone.
    virtual std::optional<ClientId> clientOwning(Pasteboard::WindowId window) = 0;
    // The display name of the installed application with this identifier; none when none is installed.
    virtual std::optional<std::string> applicationName(const std::string& bundleID) = 0;
    // The icon of the installed application with this identifier, as its desktop entry names it (a theme icon
    // name or an absolute path); none when none is installed or it names no icon.
    virtual std::optional<std::string> applicationIcon(const std::string& bundleID) = 0;
    // The installed applications the desktop's menus offer (entries marked NoDisplay are left out).
    virtual std::vector<InstalledApplication> installedApplications() = 0;

    // The process of the active window; none without one or when it names no process. Only good for finding the
    // window again (activate(), the focus): a window names its process itself, as its sandbox sees it.
    virtual std::optional<std::int64_t> frontmostProcess() = 0;
    // The client that made the active window; none without one or when the server cannot tell.
    virtual std::optional<ClientId> frontmostClient() = 0;
    // The process whose window has the keyboard focus; none when that cannot be told.
    virtual std::optional<std::int64_t> keyboardFocusProcess() = 0;
    // The application of one of the process's windows; none when it has none that names one.
    virtual std::optional<RunningApplication> applicationOfProcess(std::int64_t pid) = 0;
    // Asks the window manager to bring the process's most recently stacked window to the front; false when the
    // process has no window. The change happens later: watchFocus() tells when.
    virtual bool activate(std::int64_t pid) = 0;
    // The accessibility role of the element with the keyboard focus in the process's application ("text",
    // "terminal", …): "none" when it names no focused element, "unknown" when that cannot be told in time.
    virtual std::string focusedRole(std::int64_t pid) = 0;
    // Calls `changed` after every change of the active window (read frontmostProcess() then), from the event loop,
    // until replaced; an empty function stops watching.
    virtual void observeActiveWindow(std::function<void()> changed) = 0;
    // Calls `changed` from the event loop after each change of the active window and each time the keyboard focus
    // enters or leaves one of the process's windows (read frontmostProcess() and keyboardFocusProcess() then), until
    // the watch is dropped, so that a wait for the focus ends when it comes. Other focus changes may call it too.
    virtual std::unique_ptr<FocusWatch> watchFocus(std::int64_t pid, std::function<void()> changed) = 0;
};

}  // namespace vanto
