#pragma once

#include "platform/DesktopOpener.h"

namespace vanto {

// Through the desktop's default handlers (xdg-open, or the portal in a sandbox), with the user's own limits.
class QtDesktopOpener : public DesktopOpener {
public:
    bool open(const URL& url) override;
};

}  // namespace vanto
