#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace vanto {

// The size preset of the panel. Stored as its raw value.
enum class PopoverSize { standard, large };

namespace PopoverSizes {

inline constexpr std::array<PopoverSize, 2> allCases = {PopoverSize::standard, PopoverSize::large};

std::string_view rawValue(PopoverSize size);
std::optional<PopoverSize> fromRawValue(std::string_view raw);
std::string label(PopoverSize size);

}  // namespace PopoverSizes
}  // namespace vanto
