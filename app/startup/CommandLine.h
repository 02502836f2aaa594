#pragma once

#include <QString>
#include <QStringList>

namespace vanto {

// What `vanto` was asked to do. Options: --open, --pause 15m|1h|tomorrow, --resume, --add-selection (each
// forwarded to the running Vanto), --demo and --seed (a sample history in memory), --help,
// --version. At most one of the
// forwarded commands; anything else is a mistake, said in `error`.
struct CommandLine {
    enum class Command {
        // Start Vanto, or bring the running one forward.
        run,
        // Open the panel: in the running Vanto, or in a new one once its history has loaded.
        open,
        pause,
        resume,
        addSelection,
        help,
        version,
    };

    Command command = Command::run;
    // For pause: "15m", "1h" or "tomorrow".
    QString pauseDuration;
    bool usesDemoData = false;
    bool usesSeedData = false;
    // One line that says what is wrong with the arguments; empty when nothing is.
    QString error;

    // The arguments after the program's name.
    static CommandLine parse(const QStringList& arguments);
    static QString helpText();
    // "vanto 1.4.0"
    static QString versionText();

    // The commands that need a running Vanto and never start one.
    bool onlyForwards() const {
        return command == Command::pause || command == Command::resume || command == Command::addSelection;
    }
};

}  // namespace vanto
