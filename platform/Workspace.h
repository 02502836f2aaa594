#pragma once

#include "platform/Pasteboard.h"

#include <optional>
#include <string>

namespace vanto {

// An application as capture credits it with a copy.
struct RunningApplication {
    // The desktop-file id without ".desktop" ("org.gnome.Terminal", "firefox"), else the WM_CLASS class.
    std::string bundleID;
    // The desktop file's Name, else the WM_CLASS class.
    std::string name;

    friend bool operator==(const RunningApplication&, const RunningApplication&) = default;
};

// The running and installed applications, as far as capture needs them. Main thread only.
class Workspace {
public:
    virtual ~Workspace() = default;

    // The application of the active window; none without one or when it names no application.
    virtual std::optional<RunningApplication> frontmostApplication() = 0;
    // The application of the client that owns the window (a clipboard owner); none when the window and its client
    // leader tell nothing.
    virtual std::optional<RunningApplication> applicationOwning(Pasteboard::WindowId window) = 0;
    // The display name of the installed application with this identifier; none when none is installed.
    virtual std::optional<std::string> applicationName(const std::string& bundleID) = 0;
    // The icon of the installed application with this identifier, as its desktop entry names it (a theme icon
    // name or an absolute path); none when none is installed or it names no icon.
    virtual std::optional<std::string> applicationIcon(const std::string& bundleID) = 0;
};

}  // namespace vanto
