#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vanto::FileNames {

// A free file name "base.extension", "base 2.extension", … for saving into a folder. `name` may already end
// with the extension (in any letter case); "/" and ":" become "-"; a blank name becomes "Image". `isTaken`
// answers whether a whole candidate name is already used.
std::string available(std::string_view name, std::string_view extension,
                      const std::function<bool(const std::string&)>& isTaken);

}  // namespace vanto::FileNames
