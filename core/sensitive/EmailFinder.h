#pragma once

#include "core/sensitive/ByteRange.h"
#include "core/sensitive/Regex.h"
#include "core/sensitive/SensitiveMatch.h"

#include <functional>
#include <string_view>
#include <vector>

namespace vanto::SensitiveDataDetector {

// E-mail addresses inside the windows (which come in text order), in text order, masked as their first character,
// three bullets and the part from the at-sign on. An address glued to a letter or digit is no address.
std::vector<SensitiveMatch> emails(std::string_view text, const std::vector<ByteRange>& windows);

// The address pattern, and a scan that calls `visit` with the same matches as a search with it, in order:
// groups 1 the first character, 2 the part from the at-sign on.
inline constexpr std::string_view emailPattern =
    R"(([A-Za-z0-9._%+-])[A-Za-z0-9._%+-]*(@[A-Za-z0-9.-]+\.[A-Za-z]{2,}))";
void emailMatches(std::string_view subject, const std::function<void(const Regex::Match&)>& visit);

}  // namespace vanto::SensitiveDataDetector
