#pragma once

#include "app/base/popover/PopoverModel.h"
#include "core/search/PopoverLayout.h"
#include "core/search/Selection.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class QLabel;
class QScrollArea;

namespace vanto {

class ItemRow;
class SectionDivider;
class SectionView;

// The panel's list: a divider, then the sections' rows, as tall as they are up to `cap`, beyond which they
// scroll; a capped search ends with a footer that says so. All rows exist at once (the layout already limits
// them), each kept by its item's id. When the selection moves to one of its rows, the list scrolls just enough to
// show it (not on first show). Rows follow the model's held key, picked items, formats and destination by
// themselves; the owner hands in new sections, layout and selection with `setContent`.
//
// Legacy scroll bars (a style without transient ones) overflowing: the list reaches `trailingOverhang()` into the
// panel's trailing padding, so the bar sits mostly in the margin, and the rows keep `legacyGap` to it. The owner
// widens the list's geometry by that much.
class CappedScrollList : public QWidget {
    Q_OBJECT

public:
    // Between the rows and a legacy scroll bar.
    static constexpr qreal legacyGap = 4;
    static constexpr qreal footerPadding = 8;

    CappedScrollList(PopoverModel& model, PopoverModel::FocusArea area, QWidget* parent = nullptr);
    ~CappedScrollList() override;

    // Follows another model (a new opening's), starting again as for restart(); none while the panel is closed.
    void setModel(PopoverModel* model);
    PopoverModel::FocusArea area() const { return m_area; }
    void setArea(PopoverModel::FocusArea area);
    void setCap(qreal cap);
    qreal cap() const { return m_cap; }
    // The rows' trailing inset (lines them up with the search row).
    void setAlignmentInset(qreal inset);
    void setContent(std::vector<PopoverSection> sections, std::shared_ptr<const PopoverLayout> layout,
                    Selection selection);
    // The layout of the last content; null before any.
    const std::shared_ptr<const PopoverLayout>& layout() const { return m_layout; }
    // Starts again as a new list would, keeping its widgets: every row serves as a new one (the row that last showed
    // an item first serves that item again, with what it laid out), at the top, with no selection to follow.
    void restart();

    // The rows' full height, and the list's: the divider plus min(cap, content).
    qreal contentHeight() const { return m_contentHeight; }
    bool overflows() const { return m_cap < m_contentHeight; }
    int listHeight() const;
    qreal trailingOverhang() const;
    // The row of an item shown, else null.
    ItemRow* row(const Uuid& id) const;
    std::vector<ItemRow*> rows() const;
    const std::vector<SectionView*>& sectionViews() const { return m_sectionViews; }
    SectionDivider& topDivider() const { return *m_divider; }
    QScrollArea& scrollArea() const { return *m_scrollArea; }
    // Empty when there is no footer.
    QString footerText() const;

    QSize sizeHint() const override;

    // The footer of a capped search: "The best 50 of 120 results. …"; none while browsing, when every hit is
    // shown, or when these sections stop before the layout's last one.
    static std::optional<QString> footer(const std::vector<PopoverSection>& sections, const PopoverLayout& layout);
    // The section `id` (none for no sections) is the layout's first.
    static bool isLayoutsFirst(const std::optional<std::string>& id, const PopoverLayout& layout);
    // A style that keeps its scroll bars visible.
    static bool isLegacyStyle(const QWidget& widget);
    // How far a legacy bar reaches into the trailing padding: min(padding − 2, bar width + gap).
    static qreal marginOverlap(qreal barWidth);

signals:
    // The list's height changed (content measured, cap changed).
    void listHeightChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Content;

    void refreshRows();
    void layOut();
    void follow(const Uuid& id);
    void rowChangedHeight(ItemRow& row);
    std::optional<MatchReason> matchReason(const Uuid& id) const;

    PopoverModel* m_model;
    // The context of the connections to the model followed.
    std::unique_ptr<QObject> m_following;
    PopoverModel::FocusArea m_area;
    qreal m_cap = 0;
    qreal m_alignmentInset = 0;
    std::vector<PopoverSection> m_sections;
    std::shared_ptr<const PopoverLayout> m_layout;
    std::optional<Selection> m_selection;
    // The item whose row was last scrolled into view for the selection.
    std::optional<Uuid> m_followed;
    qreal m_contentHeight = 0;

    SectionDivider* m_divider = nullptr;
    QScrollArea* m_scrollArea = nullptr;
    Content* m_content = nullptr;
    QLabel* m_footer = nullptr;
    std::vector<SectionView*> m_sectionViews;
    std::unordered_map<Uuid, ItemRow*> m_rows;
    // The picked items the rows last followed.
    MultiSelection m_multiSelection;
    // Rows of items no longer shown, hidden, for the items a later change brings.
    std::vector<ItemRow*> m_spareRows;
};

}  // namespace vanto
