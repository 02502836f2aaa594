#pragma once

#include "app/gui/previews/AnimationFrames.h"
#include "app/gui/previews/Picture.h"

#include <QFutureWatcher>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

namespace vanto {

// A picture scaled to fit with its aspect ratio kept, centred, dimmed in the dark; an animated picture plays,
// looping as it says, its frames read and scaled off the main thread. Main thread only.
class AnimatedImage : public QWidget {
    Q_OBJECT

public:
    explicit AnimatedImage(Picture picture, QWidget* parent = nullptr);
    ~AnimatedImage() override;

    // Replaces the picture only when it is another one.
    void setPicture(Picture picture);
    const Picture& picture() const { return m_picture; }
    bool isPlaying() const { return m_frames != nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void start();
    void readNext();
    void frameRead();

    Picture m_picture;
    std::shared_ptr<AnimationFrames> m_frames;
    QFutureWatcher<std::optional<AnimationFrames::Frame>> m_reading;
    QTimer m_nextFrame;
    // The frame read last; until the first arrives, the picture's own image shows.
    std::optional<AnimationFrames::Frame> m_frame;
    // The frame as last drawn: dimmed as the appearance asks.
    struct Drawn {
        qint64 frameKey = 0;
        QSize pixels;
        bool isDark = false;
        QPixmap pixmap;
    } m_drawn;
};

}  // namespace vanto
