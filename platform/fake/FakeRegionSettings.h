#pragma once

#include "platform/RegionSettings.h"

namespace vanto {

// Region settings for tests: whether they exist is the test's to set; openings are counted.
class FakeRegionSettings : public RegionSettings {
public:
    bool isAvailable() const override { return available; }
    void open() override { ++openCount; }

    bool available = true;
    int openCount = 0;
};

}  // namespace vanto
