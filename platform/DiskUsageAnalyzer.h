#pragma once

namespace vanto {

// The desktop's disk-usage analyser, where the user goes to free space. Main thread only.
class DiskUsageAnalyzer {
public:
    virtual ~DiskUsageAnalyzer() = default;

    // One is installed.
    virtual bool isInstalled() = 0;
    // Starts it without waiting for it; a failure is logged.
    virtual void open() = 0;
};

}  // namespace vanto
