#pragma once

#include "core/support/Uuid.h"

#include <optional>
#include <string>
#include <vector>

namespace vanto {

// One list section of the panel; never empty.
struct PopoverSection {
    // "recent", "top", "text", "media", "files" or "colors".
    std::string id;
    // The heading in the user's language; absent for the browse view's section.
    std::optional<std::string> title;
    std::vector<Uuid> itemIDs;

    friend bool operator==(const PopoverSection&, const PopoverSection&) = default;
};

}  // namespace vanto
