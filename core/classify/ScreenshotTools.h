#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace vanto {

// Applications whose copied images are screenshots: drawn as windows and named "Screenshot …".
namespace ScreenshotTools {

inline constexpr std::array<std::string_view, 5> bundleIDs = {"com.apple.screencaptureui", "org.gnome.Screenshot",
                                                              "org.kde.spectacle", "flameshot", "xfce4-screenshooter"};

// The identifier is present and is one of `bundleIDs` (exact match).
bool contains(const std::optional<std::string>& bundleID);

}  // namespace ScreenshotTools
}  // namespace vanto
