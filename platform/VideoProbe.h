#pragma once

#include <QIODevice>
#include <QImage>

#include <optional>

namespace vanto {

// Reads what a video file's views show before it plays: its length and first picture. Slow for large files:
// call it off the main thread. Safe to call from several threads at once.
class VideoProbe {
public:
    struct Description {
        std::optional<double> durationSeconds;
        // Null when no frame could be decoded. Upright: the file's rotation is applied.
        QImage firstFrame;
    };

    virtual ~VideoProbe() = default;

    // What could be read from the open file (read from where it stands, and moved about in); empty fields for a
    // file that is not a readable video.
    virtual Description describe(QIODevice& file) = 0;
};

}  // namespace vanto
