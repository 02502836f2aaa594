#pragma once

#include "core/sensitive/ByteRange.h"
#include "core/sensitive/SensitiveMatch.h"

#include <string_view>
#include <vector>

namespace vanto::SensitiveDataDetector {

// Passwords inside one window: values assigned to password-like keys (password, pwd, pin…), then passwords in
// the authority of URLs; each over the value alone, masked with eight bullets.
std::vector<SensitiveMatch> passwords(std::string_view text, ByteRange window);

}  // namespace vanto::SensitiveDataDetector
