#pragma once

#include <functional>

namespace vanto {

// Tells when a keyring that was out of reach (locked, or no keyring service running) may have become usable, so
// that the caller can try again. Main thread only.
class KeyringWatcher {
public:
    virtual ~KeyringWatcher() = default;

    // Calls `changed` whenever the keyring service appears or one of its collections changes (unlocks), until
    // stop(). Several changes may come for one unlock.
    virtual void start(std::function<void()> changed) = 0;
    virtual void stop() = 0;
};

}  // namespace vanto
