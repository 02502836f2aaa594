#pragma once

namespace vanto {

// Whether the system lets the application read what other applications copy. Main thread only.
class ClipboardAccess {
public:
    enum class State { allowed, asks, denied };

    virtual ~ClipboardAccess() = default;
    virtual State state() const = 0;
    virtual void openSettings() = 0;
};

}  // namespace vanto
