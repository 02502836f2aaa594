#pragma once

#include <QFileSystemWatcher>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vanto {

// The applications installed as desktop entries (the .desktop files of the XDG application folders), by
// desktop-file id. Read on first use and again after a folder changed. Main thread only.
class DesktopEntries {
public:
    struct Entry {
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

        friend bool operator==(const Entry&, const Entry&) = default;
    };

    // The "applications" folders of $XDG_DATA_HOME and $XDG_DATA_DIRS (with their defaults), in precedence order.
    static QStringList defaultFolders();

    explicit DesktopEntries(QStringList folders = defaultFolders());

    // The entry with this id; earlier folders win, and a Hidden entry hides the id.
    std::optional<Entry> find(const std::string& id);
    // The entry of a window's class (WM_CLASS: the instance name and the class): the first (in precedence order)
    // whose StartupWMClass is exactly the class, else the instance; else the one whose id is the instance, else the
    // class, without regard to case ("Lxterminal" is lxterminal.desktop), as desktop shells match them.
    std::optional<Entry> findByWindowClass(const std::string& instance, const std::string& className);
    // Every entry, one per id, in precedence order.
    const std::vector<Entry>& entries();

    // The first entry (in precedence order) whose Exec program is the executable file at `path` (an absolute path
    // without symbolic links, as /proc names a process's executable). A program named without a folder is looked
    // up in PATH.
    std::optional<Entry> findByExecutable(const std::string& path);

    // The arguments of an Exec value: quoting and its escapes resolved, field codes (%f, %U, …) left out and "%%"
    // read as "%". Empty when a quote is left open.
    static std::vector<std::string> execArguments(std::string_view exec);

private:
    void scanIfStale();
    // Resolves every entry's program once after a scan.
    void indexExecutables();

    QStringList m_folders;
    QFileSystemWatcher m_watcher;
    bool m_isStale = true;
    std::vector<Entry> m_entries;
    bool m_hasExecutableIndex = false;
    // Executable path → index into m_entries.
    std::unordered_map<std::string, std::size_t> m_byExecutable;
};

}  // namespace vanto
