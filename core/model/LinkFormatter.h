#pragma once

#include <string>
#include <string_view>

namespace vanto::LinkFormatter {

// The link trimmed, without "https://", "http://", "www." and one trailing "/", letter case kept.
std::string displayString(std::string_view link);

}  // namespace vanto::LinkFormatter
