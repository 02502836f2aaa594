#pragma once

#include "app/previews/Picture.h"

#include <QPixmap>
#include <QWidget>

#include <memory>

class QIODevice;
class QMovie;

namespace vanto {

// A picture scaled to fit with its aspect ratio kept, centred, dimmed in the dark; an animated picture plays,
// looping as it says. Main thread only.
class AnimatedImage : public QWidget {
    Q_OBJECT

public:
    explicit AnimatedImage(Picture picture, QWidget* parent = nullptr);
    ~AnimatedImage() override;

    // Replaces the picture only when it is another one.
    void setPicture(Picture picture);
    const Picture& picture() const { return m_picture; }
    bool isPlaying() const;
    // The frame shown now.
    QImage currentFrame() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void start();

    Picture m_picture;
    // What the animation reads: the bytes, or its file as it was opened.
    std::unique_ptr<QIODevice> m_device;
    std::unique_ptr<QMovie> m_movie;
    // The frame as last drawn: scaled to the widget and dimmed as the appearance asks.
    struct Drawn {
        qint64 frameKey = 0;
        QSize pixels;
        bool isDark = false;
        QPixmap pixmap;
    } m_drawn;
};

}  // namespace vanto
