#pragma once

#include "platform/UpdateFramework.h"

namespace vanto {

// An update framework for tests: the test answers each check through the delegates it was started with, and the
// calls are counted.
class FakeUpdateFramework : public UpdateFramework {
public:
    void start(UpdaterDelegate& updater, UserInterfaceDelegate& userInterface) override {
        ++startCount;
        this->updater = &updater;
        this->userInterface = &userInterface;
    }
    bool isCycleInProgress() const override { return cycleInProgress; }
    void checkForUpdates() override { ++userChecks; }
    void probeForUpdateInformation() override { ++probes; }
    bool checksAutomatically() const override { return automatic; }
    void setChecksAutomatically(bool checks) override { automatic = checks; }

    UpdaterDelegate* updater = nullptr;
    UserInterfaceDelegate* userInterface = nullptr;
    int startCount = 0;
    bool cycleInProgress = false;
    int userChecks = 0;
    int probes = 0;
    bool automatic = false;
};

}  // namespace vanto
