#pragma once

#include "platform/KeyringWatcher.h"

namespace vanto {

// A keyring watcher for tests: change() stands for the keyring reporting a change while watched.
class FakeKeyringWatcher : public KeyringWatcher {
public:
    void start(std::function<void()> changed) override { m_changed = std::move(changed); }
    void stop() override { m_changed = nullptr; }

    bool isWatching() const { return m_changed != nullptr; }
    void change() {
        if (m_changed) m_changed();
    }

private:
    std::function<void()> m_changed;
};

}  // namespace vanto
