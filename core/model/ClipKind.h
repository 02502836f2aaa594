#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace vanto {

// The item kinds, index for index the cases of ClipContent.
enum class ClipKind { text, code, link, color, media, secret };

namespace ClipKinds {

inline constexpr std::array<ClipKind, 6> allCases = {ClipKind::text,  ClipKind::code,  ClipKind::link,
                                                     ClipKind::color, ClipKind::media, ClipKind::secret};

std::string_view rawValue(ClipKind kind);
// Exactly the six raw values; anything else gives none.
std::optional<ClipKind> fromRawValue(std::string_view raw);

}  // namespace ClipKinds
}  // namespace vanto
