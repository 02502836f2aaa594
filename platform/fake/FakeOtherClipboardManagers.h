#pragma once

#include "platform/OtherClipboardManagers.h"

#include <vector>

namespace vanto {

// Clipboard managers set by the test; those asked to quit are recorded (they keep running, as a real one may).
class FakeOtherClipboardManagers : public OtherClipboardManagers {
public:
    std::optional<RunningApplication> running(const std::set<std::string>& excluding) override {
        for (const RunningApplication& application : applications)
            if (!excluding.contains(application.bundleID)) return application;
        return std::nullopt;
    }
    void terminate(const RunningApplication& application) override { terminated.push_back(application); }

    std::vector<RunningApplication> applications;
    std::vector<RunningApplication> terminated;
};

}  // namespace vanto
