#pragma once

#include "platform/KeyboardFocus.h"

namespace vanto {

// SetInputFocus on Qt's own X connection, at the server's current time: Qt would stamp the request with the last
// event time it saw, which the server ignores once another window has taken the focus since. The token goes into
// the window's _NET_STARTUP_ID, as startup notification has it; window managers take a change of it on a shown window
// as a request to activate that window at the token's time.
class X11KeyboardFocus : public KeyboardFocus {
public:
    bool comesThroughWindowManager() const override;
    void bringToken(QWindow& window, const QString& activationToken) override;
    void give(QWindow& window) override;
};

}  // namespace vanto
