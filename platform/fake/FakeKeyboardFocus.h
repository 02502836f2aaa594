#pragma once

#include "platform/KeyboardFocus.h"

#include <QWindow>

#include <vector>

namespace vanto {

// Activates the window through Qt (offscreen, that is at once) and records it.
class FakeKeyboardFocus : public KeyboardFocus {
public:
    void give(QWindow& window) override {
        given.push_back(&window);
        if (activates) window.requestActivate();
    }

    bool activates = true;
    std::vector<QWindow*> given;
};

}  // namespace vanto
