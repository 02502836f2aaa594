#pragma once

#include "platform/GlobalKeyListener.h"

namespace vanto {

// Key presses the test makes; it decides whether listening is possible and whether Escape is taken.
class FakeGlobalKeyListener : public GlobalKeyListener {
public:
    bool start(std::function<void(const Press&)> pressed) override {
        ++starts;
        if (!available) return false;
        m_pressed = std::move(pressed);
        return true;
    }
    void stop() override { m_pressed = {}; }
    bool isListening() const override { return static_cast<bool>(m_pressed); }
    bool swallowsEscape() const override { return isListening() && escapeGrabbable; }

    // Delivers the press when listening; answers whether it was heard.
    bool press(Press keyPress) {
        if (!m_pressed) return false;
        const auto pressed = m_pressed;
        pressed(keyPress);
        return true;
    }

    bool available = true;
    bool escapeGrabbable = true;
    int starts = 0;

private:
    std::function<void(const Press&)> m_pressed;
};

}  // namespace vanto
