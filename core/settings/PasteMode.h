#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace vanto {

// Whether choosing an item pastes it into the frontmost application or only copies it. Stored as its raw value.
enum class PasteMode { pasteIntoApp, copyOnly };

namespace PasteModes {

inline constexpr std::array<PasteMode, 2> allCases = {PasteMode::pasteIntoApp, PasteMode::copyOnly};

std::string_view rawValue(PasteMode mode);
std::optional<PasteMode> fromRawValue(std::string_view raw);
std::string label(PasteMode mode);

}  // namespace PasteModes
}  // namespace vanto
