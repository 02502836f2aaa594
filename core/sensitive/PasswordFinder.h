#pragma once

#include "core/sensitive/AssignmentPattern.h"
#include "core/sensitive/ByteRange.h"
#include "core/sensitive/SensitiveMatch.h"

#include <string_view>
#include <vector>

namespace vanto::SensitiveDataDetector {

// Passwords inside one window: values assigned to password-like keys (password, pwd, pin…), the text of elements
// named so, .netrc entries, the "-p" option of the MySQL tools, then passwords in the authority of URLs; each over
// the value alone, masked with eight bullets.
std::vector<SensitiveMatch> passwords(std::string_view text, ByteRange window);

// Values assigned to password-like keys, before they are judged: groups 1 the key, 2 and 3 the value in double or
// single quotes, 4 the first character of a bare value.
const AssignmentPattern& passwordAssignments();

}  // namespace vanto::SensitiveDataDetector
