#pragma once

#include "platform/AccessibilityPermission.h"
#include "platform/ClipboardAccess.h"

namespace vanto {

// Permissions for tests: the state is set by the test, and the requests are counted.
class FakeAccessibilityPermission : public AccessibilityPermission {
public:
    bool isGranted() const override { return granted; }
    void request() override { ++requestCount; }
    void openSettings() override { ++openSettingsCount; }
    void resetGrant() override { ++resetCount; }

    bool granted = true;
    int requestCount = 0;
    int openSettingsCount = 0;
    int resetCount = 0;
};

class FakeClipboardAccess : public ClipboardAccess {
public:
    State state() const override { return current; }
    void openSettings() override { ++openSettingsCount; }

    State current = State::allowed;
    int openSettingsCount = 0;
};

}  // namespace vanto
