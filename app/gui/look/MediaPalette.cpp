#include "app/gui/look/MediaPalette.h"

namespace vanto {

MediaPalette MediaPalette::neutral(const Theme& theme) {
    return {theme.hoverFill(),
            theme.controlBackground(),
            {theme.accent(), theme.quaternaryLabel(), theme.quaternaryLabel()}};
}

QColor MediaPalette::block(std::size_t index, const Theme& theme) const {
    if (index < blocks.size()) return blocks[index];
    const MediaPalette fallback = neutral(theme);
    return index < fallback.blocks.size() ? fallback.blocks[index] : theme.quaternaryLabel();
}

}  // namespace vanto
