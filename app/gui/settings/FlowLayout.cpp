#include "app/gui/settings/FlowLayout.h"

#include <QWidget>

#include <algorithm>

namespace vanto {

FlowLayout::FlowLayout(int spacing, int lineSpacing, QWidget* parent)
    : QLayout(parent), m_spacing(spacing), m_lineSpacing(lineSpacing) {
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

std::vector<QRect> FlowLayout::place(const std::vector<QSize>& sizes, std::optional<int> width) const {
    std::vector<QRect> rects;
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    for (const QSize& size : sizes) {
        if (width && x > 0 && x + size.width() > *width) {
            y += rowHeight + m_lineSpacing;
            x = 0;
            rowHeight = 0;
        }
        rects.emplace_back(QPoint(x, y), size);
        rowHeight = std::max(rowHeight, size.height());
        x += size.width() + m_spacing;
    }
    return rects;
}

QSize FlowLayout::extent(const std::vector<QRect>& rects) {
    QSize size(0, 0);
    for (const QRect& rect : rects) size = size.expandedTo(QSize(rect.x() + rect.width(), rect.y() + rect.height()));
    return size;
}

std::vector<QSize> FlowLayout::itemSizes() const {
    std::vector<QSize> sizes;
    for (const QLayoutItem* item : m_items)
        if (!item->isEmpty()) sizes.push_back(item->sizeHint());
    return sizes;
}

void FlowLayout::addItem(QLayoutItem* item) {
    m_items.append(item);
}

int FlowLayout::count() const {
    return static_cast<int>(m_items.size());
}

QLayoutItem* FlowLayout::itemAt(int index) const {
    return m_items.value(index);
}

QLayoutItem* FlowLayout::takeAt(int index) {
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

Qt::Orientations FlowLayout::expandingDirections() const {
    return {};
}

int FlowLayout::heightForWidth(int width) const {
    return extent(place(itemSizes(), width)).height();
}

QSize FlowLayout::sizeHint() const {
    return extent(place(itemSizes(), std::nullopt));
}

QSize FlowLayout::minimumSize() const {
    // As narrow as the widest item, which then sits alone on its row.
    QSize size(0, 0);
    for (const QSize& item : itemSizes()) size = size.expandedTo(item);
    return size;
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const std::vector<QRect> rects = place(itemSizes(), rect.width());
    std::size_t next = 0;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty()) continue;
        item->setGeometry(rects[next++].translated(rect.topLeft()));
    }
}

}  // namespace vanto
