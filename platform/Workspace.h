#pragma once

#include "platform/Pasteboard.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vanto {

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
};

}  // namespace vanto
