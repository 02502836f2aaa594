#pragma once

#include "platform/KeyboardFocus.h"

namespace vanto {

// SetInputFocus on Qt's own X connection, at the server's current time: Qt would stamp the request with the last
// event time it saw, which the server ignores once another window has taken the focus since.
class X11KeyboardFocus : public KeyboardFocus {
public:
    void give(QWindow& window) override;
};

}  // namespace vanto
