/*
 * Converts item kinds to strings and back, with the switch as the single table that the reverse
 * lookup searches.
 */
#include "core/model/ClipKind.h"

namespace vanto::ClipKinds {

std::string_view rawValue(ClipKind kind) {
    switch (kind) {
        case ClipKind::text:
            return "text";
        case ClipKind::code:
            return "code";
        case ClipKind::link:
            return "link";
        case ClipKind::color:
            return "color";
        case ClipKind::media:
            return "media";
        case ClipKind::secret:
            return "secret";
    }
    // Reached only by a value that is none of the enumerators.
    return "text";
}

std::optional<ClipKind> fromRawValue(std::string_view raw) {
    // The comparison is case-sensitive: "Code" matches nothing.
    for (ClipKind kind : allCases)
        if (rawValue(kind) == raw) return kind;
    return std::nullopt;
}

}  // namespace vanto::ClipKinds
