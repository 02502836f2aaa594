#pragma once

#include "app/views/MediaPalette.h"
#include "app/views/Theme.h"
#include "core/support/Uuid.h"

namespace vanto::SeedData {

// The identifier of seed item n: the UUID 00000000-0000-0000-0000-<n in twelve zero-padded digits>.
Uuid identifier(int n);
// The palette of an item's placeholder picture: the sample palette of seed items 1 to 7, else the neutral one.
MediaPalette palette(const Uuid& id, const Theme& theme);

}  // namespace vanto::SeedData
