#pragma once

#include "core/search/SearchSuggestion.h"

#include <QString>
#include <QVariantAnimation>
#include <QWidget>

#include <vector>

namespace vanto {

class PopoverModel;
class TagSuggestionRow;

// The floating list under a tag being typed: a header, then one row per suggested filter with its item count.
// The pointer highlights the row under it (leaving keeps the highlight) and a click accepts that row. It is a
// child of the panel's root, raised over the views below the search row; it fades in and out unless motion is
// reduced.
class TagSuggestionList : public QWidget {
    Q_OBJECT

public:
    static constexpr qreal rowHeight = 22;
    static constexpr qreal headerHeight = 24;
    static constexpr qreal inset = 5;
    static constexpr qreal minimumWidth = 210;
    static constexpr qreal maximumWidth = 250;
    static constexpr int fadeMs = 150;

    explicit TagSuggestionList(PopoverModel& model, QWidget* parent = nullptr);

    // Between the search field and the list, and below the list within the panel.
    static constexpr qreal gapAbove = 4;
    static constexpr qreal gapBelow = 8;

    // The list's height for n suggestions (an empty list keeps one row's room for its message).
    static qreal listHeight(int count) { return std::max(count, 1) * rowHeight + headerHeight + 2 * inset; }
    // The panel's height that holds the list of n suggestions under the search field.
    static qreal panelHeight(int count);
    // How many suggestions a panel of at most `maxHeight` shows whole (at least one); the list does not scroll,
    // so no more are offered. Without a height, no limit.
    static std::size_t capacity(qreal maxHeight);
    static QString header(char trigger, bool hasTokens);
    static QString emptyText(char trigger);

    std::vector<TagSuggestionRow*> rows() const { return m_rows; }
    // Shows or hides the list, fading unless motion is reduced.
    void setShown(bool shown, bool reducedMotion);
    bool isShown() const { return m_isShown; }
    qreal opacity() const { return m_opacity; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    void refreshHighlight();
    void layoutRows();

    PopoverModel& m_model;
    std::vector<TagSuggestionRow*> m_rows;
    bool m_isShown = false;
    qreal m_opacity = 0;
    QVariantAnimation m_fade;
};

// One suggestion: the filter's icon, name and tag, and the number of items it keeps.
class TagSuggestionRow : public QWidget {
    Q_OBJECT

public:
    TagSuggestionRow(SearchSuggestion suggestion, std::function<void()> hovered, std::function<void()> action,
                     QWidget* parent);

    const SearchSuggestion& suggestion() const { return m_suggestion; }
    bool isHighlighted() const { return m_isHighlighted; }
    void setHighlighted(bool highlighted);
    // "Images, #images, 12 items".
    static QString accessibilityLabel(const SearchSuggestion& suggestion);
    // The width the row needs without truncation.
    qreal idealWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

private:
    SearchSuggestion m_suggestion;
    std::function<void()> m_hovered;
    bool m_isHighlighted = false;
};

}  // namespace vanto
