#pragma once

#include "core/model/URL.h"

namespace vanto {

// Hands a URL to the desktop: a file opens in its default application, a web link in the browser, any other
// scheme ("mailto:", "tel:") in its registered handler. Main thread only.
class DesktopOpener {
public:
    virtual ~DesktopOpener() = default;

    // False when the desktop found nothing to open it with.
    virtual bool open(const URL& url) = 0;
};

}  // namespace vanto
