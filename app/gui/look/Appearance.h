#pragma once

namespace vanto {

// What the desktop's preferences ask of the views at one moment.
struct Appearance {
    bool isDark = false;
    bool increasedContrast = false;
    bool reducedMotion = false;
    // No compositor: panels are opaque and masked to their outline.
    bool reducedTransparency = false;

    friend bool operator==(const Appearance&, const Appearance&) = default;
};

}  // namespace vanto
