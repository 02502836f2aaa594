#pragma once

#include <optional>
#include <string_view>

namespace vanto {

// Files of resources/ compiled into the program (core reads no files at run time).
namespace Resources {
// The bytes of the named resource ("bip39-english"), valid for the life of the program.
std::optional<std::string_view> get(std::string_view name);
}  // namespace Resources

}  // namespace vanto
