#pragma once

#include <optional>
#include <string>

namespace vanto {

// Whether the desktop session starts Vanto when the user logs in. Main thread only.
class LoginItem {
public:
    enum class Status { notRegistered, enabled };

    virtual ~LoginItem() = default;

    // Read afresh on every call.
    virtual Status status() const = 0;
    // Starts Vanto with every session from now on. None on success, else why it failed.
    virtual std::optional<std::string> registerItem() = 0;
    // Stops that. An item that was never registered counts as unregistered.
    virtual std::optional<std::string> unregisterItem() = 0;
};

}  // namespace vanto
