#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vanto::JSONLayout {

// Re-spaces JSON text outside its string literals: two-space indentation and ": " when pretty, no white space at
// all when compact. String literals are copied unchanged. It checks only that brackets and strings balance (none
// otherwise), not the grammar. Works on scalars: every character it looks at is ASCII.
std::optional<std::string> reformat(std::string_view text, bool pretty);

}  // namespace vanto::JSONLayout
