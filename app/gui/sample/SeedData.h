#pragma once

#include "app/gui/look/MediaPalette.h"
#include "app/gui/look/Theme.h"
#include "app/gui/sample/SampleItem.h"
#include "core/model/ClipItem.h"
#include "core/support/Date.h"
#include "core/support/Uuid.h"

#include <vector>

namespace vanto {

class TemporaryFiles;

// The fixed sample history of "--seed": every kind of content, with fixed identifiers ("seed-n" content keys) and
// ages from minutes to days, and the palettes of its placeholder pictures. Nothing goes through the classifier.
// Main thread.
namespace SeedData {

// The size of the pictures the media items are rendered to, at scale 1.
inline constexpr int pictureWidth = 1040;
inline constexpr int pictureHeight = 680;

// The identifier of seed item n: the UUID 00000000-0000-0000-0000-<n in twelve zero-padded digits>.
Uuid identifier(int n);
// The palette of an item's placeholder picture: the sample palette of seed items 1 to 7, else the neutral one.
MediaPalette palette(const Uuid& id, const Theme& theme);

// The 21 items, first on top, each dated back from `now`, with its source application. The card item's value
// expires 84 s after `now`.
std::vector<ClipItem> items(Date now);

// Gives a media item something to show: a document becomes a PDF page in the temporary folder (its file and size
// set, no bytes returned); any other picture a rendered PNG (returned, with its size and thumbnail set; name, art,
// recognised text and duration kept). Other items, and items whose rendering fails, come back as they were.
SampleItem withRealData(const ClipItem& item, TemporaryFiles& temporaryFiles);

}  // namespace SeedData
}  // namespace vanto
