#pragma once

#include "app/base/history/ClipHistory.h"

#include <QImage>
#include <QString>

#include <optional>

namespace vanto {

// A decoded picture for the preview: its first frame, and where its frames come from when it has more than one.
struct Picture {
    QImage image;
    // The encoded bytes, or the file, that an animation plays from; empty for a still picture.
    ClipHistory::Blob bytes{};
    QString file{};
    bool isAnimated = false;

    // Any thread. None when the bytes or the file do not decode as a picture.
    static std::optional<Picture> decode(ClipHistory::Blob bytes);
    static std::optional<Picture> decodeFile(const QString& path);
};

}  // namespace vanto
