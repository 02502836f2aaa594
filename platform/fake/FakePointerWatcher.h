#pragma once

#include "platform/PointerWatcher.h"

#include <utility>

namespace vanto {

// Presses the test makes, delivered while watching.
class FakePointerWatcher : public PointerWatcher {
public:
    void start(std::function<void(WindowId)> pressed) override { m_pressed = std::move(pressed); }
    void stop() override { m_pressed = {}; }

    bool isWatching() const { return bool(m_pressed); }
    void press(WindowId window) {
        if (m_pressed) m_pressed(window);
    }

private:
    std::function<void(WindowId)> m_pressed;
};

}  // namespace vanto
