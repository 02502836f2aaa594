#pragma once

#include "platform/AccessibilityPermission.h"

namespace vanto {

// An X11 session with the XTest extension lets any client send keys and nothing needs granting; in a Wayland
// session keys and grabs reach only XWayland windows, so pasting is off. Prompts, settings and resets have no
// counterpart here: they log and do nothing.
class LinuxAccessibilityPermission : public AccessibilityPermission {
public:
    bool isGranted() const override;
    void request() override;
    void openSettings() override;
    void resetGrant() override;

private:
    bool m_hasPrompted = false;
};

}  // namespace vanto
