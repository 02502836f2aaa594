#pragma once

#include "app/gui/previews/Picture.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QSize>

#include <memory>

namespace vanto {

// The frames of an animated picture, read one after another and scaled for the screen. Reading runs off the main
// thread: a large frame can take longer to decode and scale than it is shown. One call at a time, from any thread.
class AnimationFrames {
public:
    struct Frame {
        // Scaled to the pixels asked for; the size it was decoded at keeps the aspect ratio.
        QImage image;
        QSize decodedSize;
        // How long it shows, in milliseconds.
        int delay = 0;
    };

    explicit AnimationFrames(Picture picture);

    // The next frame, after the last one the first again as often as the picture says; none at the end or when a
    // frame does not decode.
    std::optional<Frame> next(const QSize& pixels);

private:
    bool open();

    Picture m_picture;
    // What the reader reads: the bytes, or the file as it was opened.
    std::unique_ptr<QIODevice> m_device;
    std::unique_ptr<QImageReader> m_reader;
    // -1: for ever.
    int m_loopsLeft = 0;
    bool m_isOpen = false;
};

}  // namespace vanto
