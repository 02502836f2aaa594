#include "platform/linux/DesktopDiskUsageAnalyzer.h"

#include "core/support/Log.h"
#include "platform/linux/ChildProcesses.h"
#include "platform/linux/DesktopEntries.h"

#include <QStringList>

namespace vanto {

const std::vector<std::string>& DesktopDiskUsageAnalyzer::candidates() {
    static const std::vector<std::string> ids = {"org.gnome.baobab", "org.kde.filelight", "mate-disk-usage-analyzer",
                                                 "qdirstat"};
    return ids;
}

DesktopDiskUsageAnalyzer::DesktopDiskUsageAnalyzer(DesktopEntries& entries) : m_entries(entries) {}

std::optional<std::vector<std::string>> DesktopDiskUsageAnalyzer::command() {
    for (const std::string& id : candidates()) {
        const std::optional<DesktopEntries::Entry> entry = m_entries.find(id);
        if (!entry) continue;
        std::vector<std::string> arguments = DesktopEntry::execArguments(entry->exec);
        if (!arguments.empty()) return arguments;
    }
    return std::nullopt;
}

bool DesktopDiskUsageAnalyzer::isInstalled() {
    return command().has_value();
}

void DesktopDiskUsageAnalyzer::open() {
    const std::optional<std::vector<std::string>> arguments = command();
    if (!arguments) {
        Log::error(Log::Category::app) << "Opening the disk-usage analyser failed: none is installed";
        return;
    }
    QStringList rest;
    for (auto argument = arguments->begin() + 1; argument != arguments->end(); ++argument)
        rest << QString::fromStdString(*argument);
    if (!ChildProcesses::startDetached(QString::fromStdString(arguments->front()), rest))
        Log::error(Log::Category::app) << "Opening the disk-usage analyser failed: " << Log::Private{arguments->front()}
                                       << " did not start";
}

}  // namespace vanto
