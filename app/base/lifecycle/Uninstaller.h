#pragma once

#include <QString>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vanto {

class AccessibilityPermission;
class ClipHistory;
class Defaults;
class FileManager;
class Keyring;
class LoginItem;
class PackageDatabase;
class TemporaryFiles;

// Removes everything Vanto keeps for the user (history, key, settings, login item, temporary files, what the
// earlier edition left, the files it placed in the user's folders) and finally the program itself when it is the
// user's own; then the application quits. No failure stops the sequence: each step runs whatever became of the
// ones before. Its alerts (the confirmation, what is left) are the GUI's: this runs the removals and says what to
// tell. Main thread only.
namespace Uninstaller {

// One removal. `run` calls `done` once it has finished, whether or not it succeeded; a step that throws has failed
// and the next one runs.
struct Step {
    std::string name;
    std::function<void(std::function<void()> done)> run;
};

// What the removals reach. Everything must outlive the uninstall.
struct Services {
    ClipHistory& history;
    // The application's own domain.
    Defaults& defaults;
    Keyring& keyring;
    LoginItem& loginItem;
    AccessibilityPermission& accessibility;
    TemporaryFiles& temporaryFiles;
    FileManager& fileManager;
    // The folder of History.sqlite: deleted only when it is exactly $XDG_DATA_HOME/vanto.
    std::filesystem::path dataDirectory;
    std::string keychainService;
    // The running program; it goes to the Trash when mayMoveToTrash allows it.
    std::filesystem::path executable;
    std::filesystem::path home;
    // Stops capture and everything that would write the history or a setting from now on, quitting included.
    std::function<void()> beginUninstalling;
    // Ends the application.
    std::function<void()> quit;
    // Shows the alert that says what is left to remove (`whatIsLeft`, from whatIsLeftText), modal to the whole
    // application, and answers whether the user asked to see the program in the file manager rather than just
    // quit. Required.
    std::function<void(const QString& whatIsLeft, std::function<void(bool showInFiles)> answered)> showWhatIsLeft;
    // Which package installed the program, for the alert when it stays; none: the alert names the program's path.
    PackageDatabase* packages = nullptr;
};

// How the program was installed, which decides its own removal: to the Trash, or by the user afterwards.
struct Installation {
    // A regular file of this user's inside the home folder (an install for this user alone).
    bool movesToTrash = false;
    // The package that installed the program; none when it goes to the Trash or no package owns it.
    std::optional<std::string> package;
};

// Finds the installation of `services.executable` and returns at once; `done` runs once with the answer (the
// package database answers within its deadline).
void findInstallation(const Services& services, std::function<void(Installation)> done);

// The removals in order: stop writing; clear the history and close its store; the data folder; the key; the login
// item; the desktop entry, icons, bus service and metainfo in the user's data folder; the Accessibility grant; the
// temporary files; the earlier edition's leftovers; the settings (last, so that nothing writes them again); the
// program, to the Trash or, when it cannot go, an alert that says what is left to remove; then quit.
std::vector<Step> steps(const Services& services);

// Runs the steps in order, each once the one before has finished.
void uninstall(std::vector<Step> steps);

// What the confirmation asked before uninstalling says happens, for the way the program was installed.
QString confirmationText(const Installation& installation, const std::filesystem::path& executable);

// Whether the program may go to the Trash: a regular file (not a link) of this user's, inside `home`.
bool mayMoveToTrash(const std::filesystem::path& executable, const std::filesystem::path& home);

// The alert's explanation when the program stays: the package to remove when one installed it, else the path.
QString whatIsLeftText(const std::filesystem::path& executable, const std::optional<std::string>& package);

}  // namespace Uninstaller
}  // namespace vanto
