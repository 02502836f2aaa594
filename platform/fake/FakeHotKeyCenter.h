#pragma once

#include "platform/HotKeyCenter.h"

#include <optional>
#include <set>
#include <string>

namespace vanto {

// A hot-key centre for tests: combinations in `taken` are refused, `press()` stands for the user pressing the
// registered combination.
class FakeHotKeyCenter : public HotKeyCenter {
public:
    bool registerHotKey(const HotKey& hotKey, std::function<void()> action) override {
        ++registerCount;
        m_action = std::move(action);
        registered.reset();
        if (taken.contains(hotKey.rawValue())) return false;
        registered = hotKey;
        return true;
    }
    void unregister() override { registered.reset(); }

    // Calls the action when a hot key is registered; true when it did.
    bool press() {
        if (!registered || !m_action) return false;
        m_action();
        return true;
    }

    // Text forms of combinations that another application holds.
    std::set<std::string> taken;
    std::optional<HotKey> registered;
    int registerCount = 0;

private:
    std::function<void()> m_action;
};

}  // namespace vanto
