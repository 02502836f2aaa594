#pragma once

#include "app/gui/look/MediaPalette.h"
#include "app/gui/look/Theme.h"
#include "core/support/Uuid.h"

namespace vanto {

// The palettes of the seed history's placeholder pictures, wherever they are drawn.
namespace SeedPalettes {

// The palette of an item's placeholder picture: the sample palette of seed items 1 to 7, else the neutral one.
MediaPalette palette(const Uuid& id, const Theme& theme);

}  // namespace SeedPalettes
}  // namespace vanto
