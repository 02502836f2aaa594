#include "platform/KeyboardLayout.h"

#include "core/settings/KeyNames.h"
#include "core/support/Localization.h"
#include "core/text/Text.h"

namespace vanto {

std::string KeyboardLayout::fallbackName(std::uint32_t keyCode) {
    switch (keyCode) {
        case 9:
            return "V";
        case 49:
            return Localization::text("Space");
        case 36:
            return KeyNames::fromGlyphs("↩");
        default:
            return "?";
    }
}

std::uint32_t KeyboardLayout::firstKeyCode(std::string_view character, std::uint32_t fallback,
                                           const std::function<std::string(std::uint32_t)>& translate) {
    const std::string target = Text::lowercased(character);
    for (std::uint32_t code = 0; code <= 127; ++code) {
        const std::string text = translate(code);
        if (!text.empty() && Text::lowercased(text) == target) return code;
    }
    return fallback;
}

}  // namespace vanto
