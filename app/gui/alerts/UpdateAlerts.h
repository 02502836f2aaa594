#pragma once

#include "platform/UpdateFramework.h"

namespace vanto {

// Brings the update framework's windows in front of the user, although Vanto lives in the tray and is rarely the
// active application. Each window is raised once the event loop comes round (also inside a modal alert's own
// loop), when the framework has made it. Main thread only.
class UpdateAlerts : public UpdateFramework::UserInterfaceDelegate {
public:
    void willShowModalAlert() override;
    void willShowUpdate(bool handledByFramework, bool userInitiated) override;

    // A window of the framework's own, told by its class name.
    static bool isFrameworkWindow(const char* className);
};

}  // namespace vanto
