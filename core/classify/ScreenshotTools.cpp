/*
 * The presence test comes first, so an absent identifier is never dereferenced.
 */
#include "core/classify/ScreenshotTools.h"

#include <algorithm>

namespace vanto {

bool ScreenshotTools::contains(const std::optional<std::string>& bundleID) {
    return bundleID && std::find(bundleIDs.begin(), bundleIDs.end(), *bundleID) != bundleIDs.end();
}

}  // namespace vanto
