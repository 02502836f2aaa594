#pragma once

#include <string>
#include <vector>

namespace vanto::ListFormat {

// Words joined as a list in the user's language (ICU's list formats, standard width); without ICU's data, joined
// by commas.

// "a, b and c".
std::string conjunction(const std::vector<std::string>& words);
// "a, b or c".
std::string disjunction(const std::vector<std::string>& words);

}  // namespace vanto::ListFormat
