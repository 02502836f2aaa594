#pragma once

#include "app/gui/look/Theme.h"

#include <QColor>

#include <cstddef>
#include <vector>

namespace vanto {

// The colours of a placeholder picture.
struct MediaPalette {
    // Fills the whole picture.
    QColor background;
    // The window mock-up's body.
    QColor window;
    // Content colours: the window's blocks (all, in order), the landscape's two hills, the page's title line.
    std::vector<QColor> blocks;

    // For every item without a palette of its own: built from the theme, so it follows light and dark.
    static MediaPalette neutral(const Theme& theme);
    // The block colour at `index`; a palette too short for its picture borrows the neutral palette's colour at
    // that position.
    QColor block(std::size_t index, const Theme& theme) const;

    friend bool operator==(const MediaPalette&, const MediaPalette&) = default;
};

}  // namespace vanto
