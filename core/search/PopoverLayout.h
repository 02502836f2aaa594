#pragma once

#include "core/model/ClipItem.h"

#include <string>

namespace vanto {

// What the panel shows for one history and one query.
struct PopoverLayout {
    // The text searched as an item's content: the content's text, its custom title and its source application's
    // name, joined by single spaces (always two spaces, even when the last two are empty).
    static std::string searchableText(const ClipItem& item);
};

}  // namespace vanto
