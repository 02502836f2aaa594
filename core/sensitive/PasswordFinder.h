#pragma once

#include "core/sensitive/AssignmentPattern.h"
#include "core/sensitive/ByteRange.h"
#include "core/sensitive/SensitiveMatch.h"

#include <string_view>
#include <vector>

namespace vanto::SensitiveDataDetector {

// Passwords inside one window: values assigned to password-like keys (password, pwd, pin…), then passwords in
// the authority of URLs; each over the value alone, masked with eight bullets.
std::vector<SensitiveMatch> passwords(std::string_view text, ByteRange window);

// Values assigned to password-like keys, before they are judged: groups 1 the key, 2 to 4 the value in double
// quotes, in single quotes or bare.
const AssignmentPattern& passwordAssignments();

}  // namespace vanto::SensitiveDataDetector
