#pragma once

#include "platform/DiskUsageAnalyzer.h"

namespace vanto {

// An analyser the test installs or not; openings are counted.
class FakeDiskUsageAnalyzer : public DiskUsageAnalyzer {
public:
    bool isInstalled() override { return installed; }
    void open() override { ++openings; }

    bool installed = true;
    int openings = 0;
};

}  // namespace vanto
