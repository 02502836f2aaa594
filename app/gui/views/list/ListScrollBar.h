#pragma once

#include <QScrollBar>

namespace vanto {

// The list's scroll bar. A keystroke changes the list's length, and with it the bar's range, mostly without moving
// or resizing the handle by a pixel; QScrollBar repaints the whole bar at every change of range, steps or value,
// groove included (a gradient as tall as the list in some styles). This one
// repaints nothing when the handle stays on the same pixels, only the handle's old and new places when it moves or
// changes size, and the whole bar when an end is reached or left (an arrow changes). Hover, state and size changes
// repaint as usual.
// While the pointer is away from it, the bar is drawn lying on its side into an image and copied upright in short
// bands, which keeps its fills off Qt's thread pool (see ImageBands).
class ListScrollBar : public QScrollBar {
    Q_OBJECT

public:
    explicit ListScrollBar(QWidget* parent = nullptr);

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Look {
        QRect handle;
        bool isAtStart = false;
        bool isAtEnd = false;

        friend bool operator==(const Look&, const Look&) = default;
    };
    Look look() const;

    Look m_painted;
    bool m_hasPainted = false;
};

}  // namespace vanto
