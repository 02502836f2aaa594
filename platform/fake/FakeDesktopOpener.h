#pragma once

#include "platform/DesktopOpener.h"

#include <string>
#include <vector>

namespace vanto {

// Records what it was asked to open, as URL texts.
class FakeDesktopOpener : public DesktopOpener {
public:
    bool open(const URL& url) override {
        opened.push_back(url.text());
        return true;
    }

    std::vector<std::string> opened;
};

}  // namespace vanto
