#pragma once

#include "platform/ScreenLock.h"

namespace vanto {

// A screen lock for tests: lock() stands for the session locking its screen.
class FakeScreenLock : public ScreenLock {
public:
    void observe(std::function<void()> locked) override { m_locked = std::move(locked); }

    void lock() {
        if (m_locked) m_locked();
    }

private:
    std::function<void()> m_locked;
};

}  // namespace vanto
