#pragma once

#include "core/search/SearchToken.h"

#include <QWidget>

#include <functional>

namespace vanto {

// One chip of the search field: the filter's icon and name; while the pointer is over it, a remove mark that
// widens it by 12. Assistive technology sees "Filter, <name>" with a "Remove" action.
class FilterChip : public QWidget {
    Q_OBJECT

public:
    static constexpr qreal height = 22;
    static constexpr qreal radius = 6;
    static constexpr qreal iconSize = 14;
    static constexpr qreal markSize = 12;

    FilterChip(SearchToken token, std::function<void()> remove, QWidget* parent = nullptr);

    const SearchToken& token() const { return m_token; }
    bool isHovered() const { return m_isHovered; }
    void setHovered(bool hovered);
    void remove() { m_remove(); }
    // The remove mark, present only while hovered.
    QRectF markRect() const;
    // "#images · Click × or press Backspace at the start of the field to remove".
    static QString help(const SearchToken& token);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString name() const { return QString::fromStdString(m_token.displayName()); }
    qreal nameWidth() const;

    SearchToken m_token;
    std::function<void()> m_remove;
    bool m_isHovered = false;
};

}  // namespace vanto
