#pragma once

#include "platform/KeyInjection.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace vanto {

// The keyboard as the test sets it; every keystroke is recorded and none is delivered.
class FakeKeyInjection : public KeyInjection {
public:
    std::uint64_t heldModifiers() override {
        ++modifierQueries;
        return held;
    }
    bool isSecureInputEnabled() override { return secureInput; }
    bool postKeystroke(std::uint32_t keyCode, std::uint64_t modifiers) override {
        posted.push_back({keyCode, modifiers, now});
        if (onPost) onPost();
        return true;
    }
    std::optional<Injection> takeInjection(std::uint32_t keyCode, Seconds since) override {
        const auto found = std::find_if(posted.begin(), posted.end(), [&](const Injection& injection) {
            return injection.keyCode == keyCode && injection.sentAt >= since;
        });
        if (found == posted.end()) return std::nullopt;
        const Injection injection = *found;
        posted.erase(found);
        return injection;
    }

    // The time stamped on keystrokes.
    Seconds now{};
    std::uint64_t held = 0;
    bool secureInput = false;
    int modifierQueries = 0;
    std::vector<Injection> posted;
    // Runs after each keystroke (a test's stand-in for the application that receives it).
    std::function<void()> onPost;
};

}  // namespace vanto
