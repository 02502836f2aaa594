#pragma once

#include "platform/VideoProbe.h"

namespace vanto {

// Video durations and first frames through libavformat and libavcodec, loaded on the first description (silenced:
// libav logs to the application's output otherwise). Without them, every description is empty; the log says why.
class LibavVideoProbe : public VideoProbe {
public:
    // Packets read in search of a first picture before the file is given up.
    static constexpr int packetLimit = 600;

    Description describe(QIODevice& file) override;
};

}  // namespace vanto
