#pragma once

#include <QScrollBar>

namespace vanto {

// The list's scroll bar. A keystroke changes the list's length, and with it the bar's range, mostly without moving
// or resizing the handle by a pixel; QScrollBar repaints at every such change, and in a translucent panel with it
// everything under the bar. This one repaints for a change of range or steps only when its look changed: the
// handle's place or size, or an end reached or left. Value, hover and state changes repaint as usual.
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
