#pragma once

#include "platform/KeyboardFocus.h"

#include <QString>
#include <QWindow>

#include <utility>
#include <vector>

namespace vanto {

// Activates the window through Qt (offscreen, that is at once) and records it, and the tokens windows brought.
class FakeKeyboardFocus : public KeyboardFocus {
public:
    bool comesThroughWindowManager() const override { return throughWindowManager; }
    // Records the tokens brought, not their taking away.
    void bringToken(QWindow& window, const QString& activationToken) override {
        if (!activationToken.isEmpty()) tokens.emplace_back(&window, activationToken);
    }
    void give(QWindow& window) override {
        given.push_back(&window);
        if (activates) window.requestActivate();
    }

    bool activates = true;
    bool throughWindowManager = false;
    std::vector<QWindow*> given;
    std::vector<std::pair<QWindow*, QString>> tokens;
};

}  // namespace vanto
