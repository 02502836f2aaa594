#include "core/settings/PopoverSize.h"

#include "core/support/Localization.h"

namespace vanto::PopoverSizes {

std::string_view rawValue(PopoverSize size) {
    return size == PopoverSize::large ? "large" : "standard";
}

std::optional<PopoverSize> fromRawValue(std::string_view raw) {
    for (PopoverSize size : allCases)
        if (rawValue(size) == raw) return size;
    return std::nullopt;
}

std::string label(PopoverSize size) {
    return Localization::text(size == PopoverSize::large ? "Large" : "Standard");
}

}  // namespace vanto::PopoverSizes
