#pragma once

#include <string>

namespace vanto::testing {

// Writes a small MPEG-4 video (the mpeg4 codec in an MP4 container) of grey frames that brighten one step per frame:
// `frames` frames at `framesPerSecond`. False when libav cannot write it.
bool writeTestVideo(const std::string& path, int width, int height, int frames, int framesPerSecond);

}  // namespace vanto::testing
