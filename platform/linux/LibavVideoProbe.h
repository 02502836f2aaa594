#pragma once

#include "platform/VideoProbe.h"

namespace vanto {

// Video durations and first frames through libavformat and libavcodec. Silences libav's own logging.
class LibavVideoProbe : public VideoProbe {
public:
    // Packets read in search of a first picture before the file is given up.
    static constexpr int packetLimit = 600;

    LibavVideoProbe();

    Description describe(QIODevice& file) override;
};

}  // namespace vanto
