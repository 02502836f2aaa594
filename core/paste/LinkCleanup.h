#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

namespace vanto::LinkCleanup {

// Query parameters that only track the reader (lower case). Names starting with "utm_" count as well.
const std::unordered_set<std::string>& trackingNames();

// The link without tracking parameters. Kept parameters, the fragment and everything else stay byte for byte;
// a link with nothing to remove, or text that is no link, comes back unchanged.
std::string removingTracking(std::string_view link);

}  // namespace vanto::LinkCleanup
