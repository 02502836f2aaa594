#pragma once

#include "core/search/PopoverSection.h"

#include <QWidget>

#include <vector>

class QLabel;

namespace vanto {

class ItemRow;
class SectionDivider;

// One section of the list, top to bottom and 1 apart: its divider (not for the list's first section), its title
// (the recent items have none), then its rows. The rows belong to the list, which keeps them by item id.
class SectionView : public QWidget {
    Q_OBJECT

public:
    static constexpr qreal spacing = 1;
    static constexpr qreal titleTop = 2;
    static constexpr qreal titleBottom = 4;

    explicit SectionView(QWidget* parent = nullptr);

    // `isFirst`: the layout's first section; `rows`: those of its items still in the history, in order. The list
    // lays the section out once it has set them all.
    void set(const PopoverSection& section, bool isFirst, bool showsDivider, std::vector<ItemRow*> rows);
    const std::vector<ItemRow*>& rows() const { return m_rows; }
    QString title() const;
    bool showsDivider() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // Places its parts for the width it has.
    void layOut();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    SectionDivider* m_divider = nullptr;
    QLabel* m_title = nullptr;
    std::vector<ItemRow*> m_rows;
};

}  // namespace vanto
