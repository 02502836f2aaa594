#pragma once

#include <QLayout>
#include <QList>
#include <QRect>
#include <QSize>

#include <optional>
#include <vector>

namespace vanto {

// Lays its items out left to right at their ideal sizes and starts a new row when the next one would pass the
// width; the first item of a row stays on it however wide it is. Main thread only.
class FlowLayout : public QLayout {
public:
    FlowLayout(int spacing, int lineSpacing, QWidget* parent = nullptr);
    ~FlowLayout() override;

    // One rectangle per size, in order, for a given width; none is an open width, which keeps every item on one
    // row.
    std::vector<QRect> place(const std::vector<QSize>& sizes, std::optional<int> width) const;
    // The largest right and bottom edges of the placed items; empty for none. Trailing spacing never counts.
    static QSize extent(const std::vector<QRect>& rects);

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    std::vector<QSize> itemSizes() const;

    int m_spacing;
    int m_lineSpacing;
    QList<QLayoutItem*> m_items;
};

}  // namespace vanto
