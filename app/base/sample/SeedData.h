#pragma once

#include "app/base/sample/SampleItem.h"
#include "core/model/ClipItem.h"
#include "core/support/Date.h"
#include "core/support/Uuid.h"

#include <vector>

namespace vanto {

class SampleArt;
class TemporaryFiles;

// The fixed sample history of "--seed": every kind of content, with fixed identifiers ("seed-n" content keys) and
// ages from minutes to days, and its media made real with pictures the art draws. Nothing goes through the
// classifier. Main thread.
namespace SeedData {

// The size of the pictures the media items are rendered to, at scale 1.
inline constexpr int pictureWidth = 1040;
inline constexpr int pictureHeight = 680;

// The identifier of seed item n: the UUID 00000000-0000-0000-0000-<n in twelve zero-padded digits>.
Uuid identifier(int n);

// The 21 items, first on top, each dated back from `now`, with its source application. The card item's value
// expires 84 s after `now`.
std::vector<ClipItem> items(Date now);

// Gives a media item something to show, drawn by `art`: a document becomes a PDF page in the temporary folder (its
// file and size set, no bytes returned); any other picture a rendered PNG (returned, with its size and thumbnail
// set; name, art, recognised text and duration kept). Other items, and items whose rendering fails, come back as
// they were.
SampleItem withRealData(const ClipItem& item, const SampleArt& art, TemporaryFiles& temporaryFiles);

}  // namespace SeedData
}  // namespace vanto
