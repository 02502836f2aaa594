#pragma once

#include "platform/ClipboardAccess.h"

namespace vanto {

// X11 has no per-application clipboard permission: a reachable display is access. Without one the application
// cannot read copies at all.
class LinuxClipboardAccess : public ClipboardAccess {
public:
    State state() const override;
    // No settings page grants this; logs and does nothing.
    void openSettings() override;
};

}  // namespace vanto
