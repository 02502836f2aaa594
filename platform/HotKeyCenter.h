#pragma once

#include "core/settings/HotKey.h"

#include <functional>

namespace vanto {

// The application's one global hot key. Main thread only.
class HotKeyCenter {
public:
    virtual ~HotKeyCenter() = default;

    // Makes `hotKey` the one global shortcut and `action` the one thing it does, replacing the previous ones.
    // False when the system refuses it (another application holds it, the key has no code here); the action stays
    // stored, and no hot key is registered until a later call succeeds. A held key calls the action once.
    virtual bool registerHotKey(const HotKey& hotKey, std::function<void()> action) = 0;
    // Removes the registered hot key, if any; the action stays.
    virtual void unregister() = 0;
};

}  // namespace vanto
