#include "app/views/list/ListScrollBar.h"

#include <QRegion>
#include <QStyle>
#include <QStyleOptionSlider>

namespace vanto {

ListScrollBar::ListScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {}

ListScrollBar::Look ListScrollBar::look() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return {style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
            value() == minimum(), value() == maximum()};
}

void ListScrollBar::sliderChange(SliderChange change) {
    const Look now = look();
    if (!m_hasPainted || now.isAtStart != m_painted.isAtStart || now.isAtEnd != m_painted.isAtEnd) {
        QScrollBar::sliderChange(change);
    } else if (now.handle != m_painted.handle) {
        // A pixel around each, for styles that draw the handle's edge just outside it.
        update(QRegion(m_painted.handle.adjusted(-1, -1, 1, 1)) + QRegion(now.handle.adjusted(-1, -1, 1, 1)));
    }
}

void ListScrollBar::paintEvent(QPaintEvent* event) {
    m_painted = look();
    m_hasPainted = true;
    QScrollBar::paintEvent(event);
}

}  // namespace vanto
