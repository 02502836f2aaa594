#pragma once

namespace vanto {

// The permission to send synthetic keys to other applications and read their caret. Main thread only.
class AccessibilityPermission {
public:
    virtual ~AccessibilityPermission() = default;

    // Read afresh on every call.
    virtual bool isGranted() const = 0;
    // The first request of a run asks the system; later ones open the settings instead.
    virtual void request() = 0;
    virtual void openSettings() = 0;
    // Removes the application's grant; returns once that is done.
    virtual void resetGrant() = 0;
    void resetAndRequest() {
        resetGrant();
        request();
    }
};

}  // namespace vanto
