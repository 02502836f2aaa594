#include "app/startup/CommandLine.h"

#include "app/base/services/PauseDuration.h"

namespace vanto {

namespace {

const QString pauseOption = QStringLiteral("--pause");

}  // namespace

CommandLine CommandLine::parse(const QStringList& arguments) {
    CommandLine result;
    bool hasCommand = false;
    const auto take = [&](Command command, const QString& option) {
        if (hasCommand && result.error.isEmpty())
            result.error = QStringLiteral("%1 cannot be combined with another command").arg(option);
        hasCommand = true;
        result.command = command;
    };
    for (qsizetype index = 0; index < arguments.size() && result.error.isEmpty(); ++index) {
        const QString& argument = arguments[index];
        if (argument == QLatin1String("--open")) {
            take(Command::open, argument);
        } else if (argument == QLatin1String("--resume")) {
            take(Command::resume, argument);
        } else if (argument == QLatin1String("--add-selection")) {
            take(Command::addSelection, argument);
        } else if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            take(Command::help, argument);
        } else if (argument == QLatin1String("--version")) {
            take(Command::version, argument);
        } else if (argument == QLatin1String("--demo")) {
            result.usesDemoData = true;
        } else if (argument == QLatin1String("--seed")) {
            result.usesSeedData = true;
        } else if (argument == pauseOption || argument.startsWith(pauseOption + QLatin1Char('='))) {
            take(Command::pause, pauseOption);
            if (argument == pauseOption) {
                if (index + 1 < arguments.size()) result.pauseDuration = arguments[++index];
            } else {
                result.pauseDuration = argument.mid(pauseOption.size() + 1);
            }
            if (result.pauseDuration.isEmpty() || !PauseDurations::fromArgument(result.pauseDuration))
                result.error = QStringLiteral("--pause takes a duration: %1").arg(PauseDurations::acceptedArguments());
        } else {
            result.error = QStringLiteral("unknown option \"%1\" (see vanto --help)").arg(argument);
        }
    }
    return result;
}

QString CommandLine::helpText() {
    return QStringLiteral(
        "Usage: vanto [option]\n"
        "Keeps a history of what you copy. Started without options, Vanto runs in the system tray; started again,\n"
        "it brings the running one forward.\n"
        "\n"
        "Options for the running Vanto:\n"
        "  --open                   open the history panel (starts Vanto when it is not running)\n"
        "  --pause 15m|1h|tomorrow  pause capture for 15 minutes, an hour, or until 8:00 tomorrow\n"
        "  --resume                 resume capture\n"
        "  --add-selection          add the selected text to the history\n"
        "\n"
        "Options for a new Vanto:\n"
        "  --demo, --seed           start with sample items in a history that is never saved\n"
        "  -h, --help               show this help\n"
        "  --version                show the version\n");
}

QString CommandLine::versionText() {
    return QStringLiteral("vanto " VANTO_VERSION "\n");
}

}  // namespace vanto
