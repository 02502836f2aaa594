#pragma once

#include "platform/DesktopOpener.h"

namespace vanto {

// Through the desktop's default handlers (xdg-open, or the portal in a sandbox).
class QtDesktopOpener : public DesktopOpener {
public:
    bool open(const URL& url) override;
};

}  // namespace vanto
