#pragma once

#include <QImage>
#include <QString>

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

    // What could be read; empty fields for a file that is not a readable video.
    virtual Description describe(const QString& path) = 0;
};

}  // namespace vanto
