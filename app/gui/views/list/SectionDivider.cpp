#include "app/gui/views/list/SectionDivider.h"

#include "app/gui/look/Theme.h"

#include <QPainter>

#include <cmath>

namespace vanto {

SectionDivider::SectionDivider(bool isFirst, QWidget* parent) : QWidget(parent), m_isFirst(isFirst) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // 7 for a first section (0 + 1 + 6), otherwise 13 (6 + 1 + 6).
    setFixedHeight(int(std::ceil(heightFor(isFirst))));
}

void SectionDivider::setIsFirst(bool isFirst) {
    if (isFirst == m_isFirst) return;
    m_isFirst = isFirst;
    setFixedHeight(int(std::ceil(heightFor(isFirst))));
    update();
}

void SectionDivider::setTrailingInset(qreal inset) {
    if (inset == m_trailingInset) return;
    m_trailingInset = inset;
    update();
}

QSize SectionDivider::sizeHint() const {
    return {0, int(std::ceil(heightFor(m_isFirst)))};
}

void SectionDivider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const qreal left = Theme::contentInset;
    const qreal right = width() - m_trailingInset - Theme::contentInset;
    // Where the insets exceed the width, right - left is negative and the line gets width 0.
    painter.fillRect(QRectF(left, above(m_isFirst), std::max<qreal>(0, right - left), 1), Theme::current().separator());
}

}  // namespace vanto
