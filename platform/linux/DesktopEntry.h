#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vanto {

// An application installed as a desktop entry (a .desktop file of an XDG applications folder).
struct DesktopEntry {
    // "org.gnome.Terminal" for …/applications/org.gnome.Terminal.desktop; sub-folders join with "-".
    std::string id;
    // Name in the user's language, else the untranslated Name.
    std::string name;
    std::string startupWMClass;
    // The Icon key: a theme icon name or an absolute path; empty without one.
    std::string icon;
    // The Exec key, escapes of the value resolved; empty without one.
    std::string exec;
    // NoDisplay: installed, but not offered in the desktop's menus.
    bool noDisplay = false;
    // Its Categories name TerminalEmulator.
    bool isTerminalEmulator = false;

    // The arguments of an Exec value: quoting and its escapes resolved, field codes (%f, %U, …) left out and "%%"
    // read as "%". Empty when a quote is left open.
    static std::vector<std::string> execArguments(std::string_view exec);

    friend bool operator==(const DesktopEntry&, const DesktopEntry&) = default;
};

}  // namespace vanto
