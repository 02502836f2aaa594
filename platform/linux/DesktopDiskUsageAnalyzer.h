#pragma once

#include "platform/DiskUsageAnalyzer.h"

#include <optional>
#include <string>
#include <vector>

namespace vanto {

class DesktopEntries;

// The first installed of the desktops' disk-usage analysers (GNOME's, KDE's, MATE's, QDirStat), started from its
// desktop entry's Exec line without a shell.
class DesktopDiskUsageAnalyzer : public DiskUsageAnalyzer {
public:
    // The desktop-file ids tried, in order.
    static const std::vector<std::string>& candidates();

    explicit DesktopDiskUsageAnalyzer(DesktopEntries& entries);

    bool isInstalled() override;
    void open() override;

private:
    // The program and its arguments of the first installed analyser.
    std::optional<std::vector<std::string>> command();

    DesktopEntries& m_entries;
};

}  // namespace vanto
