#pragma once

#include "app/base/sample/SampleItem.h"
#include "core/support/Date.h"

#include <vector>

namespace vanto {

class Clock;
class Defaults;
class SampleArt;
class TemporaryFiles;

// The sample history of "--demo": everyday copies put through the real classifier, so that they show what real
// copies become, and up to three photos from the folder named by the "demoAssets" setting (else the seed
// history's photos, drawn by the art). Main thread; photo files are read while the list is built.
namespace DemoData {

// The user-defaults entry naming the folder whose "photos" subfolder holds the demo photos.
inline constexpr const char* assetsKey = "demoAssets";
// At most this many photos are shown, the first by file name.
inline constexpr int maximumPhotos = 3;

// The items, first on top, dated back from `now`. The classifier judges the texts at the clock's current date. A
// sample the classifier skips and a photo that cannot be read are left out.
std::vector<SampleItem> items(Date now, const Clock& clock, const Defaults& defaults, TemporaryFiles& temporaryFiles,
                              const SampleArt& art);

}  // namespace DemoData
}  // namespace vanto
