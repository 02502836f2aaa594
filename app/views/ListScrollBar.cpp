#include "app/views/ListScrollBar.h"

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
    const bool showsTheSame = change != SliderValueChange && m_hasPainted && look() == m_painted;
    if (!showsTheSame) QScrollBar::sliderChange(change);
}

void ListScrollBar::paintEvent(QPaintEvent* event) {
    m_painted = look();
    m_hasPainted = true;
    QScrollBar::paintEvent(event);
}

}  // namespace vanto
