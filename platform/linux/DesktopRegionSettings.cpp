#include "platform/linux/DesktopRegionSettings.h"

#include "platform/linux/ChildProcesses.h"

#include <QStandardPaths>

namespace vanto {

std::optional<DesktopRegionSettings::Command> DesktopRegionSettings::command() {
    const Command known[] = {
        {QStringLiteral("gnome-control-center"), {QStringLiteral("region")}},
        {QStringLiteral("systemsettings"), {QStringLiteral("kcm_regionandlang")}},
    };
    for (const Command& candidate : known) {
        const QString path = QStandardPaths::findExecutable(candidate.program);
        if (!path.isEmpty()) return Command{path, candidate.arguments};
    }
    return std::nullopt;
}

bool DesktopRegionSettings::isAvailable() const {
    return command().has_value();
}

void DesktopRegionSettings::open() {
    if (const std::optional<Command> found = command()) ChildProcesses::startDetached(found->program, found->arguments);
}

}  // namespace vanto
