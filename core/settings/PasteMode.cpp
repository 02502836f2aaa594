#include "core/settings/PasteMode.h"

#include "core/support/Localization.h"

namespace vanto::PasteModes {

std::string_view rawValue(PasteMode mode) {
    return mode == PasteMode::copyOnly ? "copyOnly" : "pasteIntoApp";
}

std::optional<PasteMode> fromRawValue(std::string_view raw) {
    for (PasteMode mode : allCases)
        if (rawValue(mode) == raw) return mode;
    return std::nullopt;
}

std::string label(PasteMode mode) {
    return Localization::text(mode == PasteMode::copyOnly ? "Copy Only" : "Paste Into Current App");
}

}  // namespace vanto::PasteModes
