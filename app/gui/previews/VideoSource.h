#pragma once

#include "app/base/history/ClipHistory.h"

#include <QString>

#include <string>
#include <variant>

namespace vanto {

// A video file on disk.
struct VideoFile {
    QString path;

    friend bool operator==(const VideoFile&, const VideoFile&) = default;
};

// A whole video held only in the history's bytes, with its type identifier. The bytes are shared, never copied.
struct VideoInMemory {
    ClipHistory::Blob data;
    std::string typeIdentifier;

    friend bool operator==(const VideoInMemory&, const VideoInMemory&) = default;
};

// Where the video a preview plays comes from.
using VideoSource = std::variant<VideoFile, VideoInMemory>;

}  // namespace vanto
