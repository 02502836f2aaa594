#pragma once

#include "core/sensitive/ByteRange.h"
#include "core/sensitive/SensitiveMatch.h"

#include <string_view>
#include <vector>

namespace vanto::SensitiveDataDetector {

// E-mail addresses inside one window, in text order, masked as their first character, three bullets and the
// part from the at-sign on. An address glued to a letter or digit is no address.
std::vector<SensitiveMatch> emails(std::string_view text, ByteRange window);

}  // namespace vanto::SensitiveDataDetector
