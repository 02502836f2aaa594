#pragma once

#include <QWidget>

namespace vanto {

// The hairline above a section of the list: none above it when it tops the layout's first section, 6 otherwise;
// 6 below. Drawn inset like the rows' content; not shown to assistive technology.
class SectionDivider : public QWidget {
    Q_OBJECT

public:
    static constexpr qreal below = 6;

    explicit SectionDivider(bool isFirst, QWidget* parent = nullptr);

    static qreal above(bool isFirst) { return isFirst ? 0 : 6; }
    static qreal heightFor(bool isFirst) { return above(isFirst) + 1 + below; }
    void setIsFirst(bool isFirst);
    bool isFirst() const { return m_isFirst; }
    // Right of the line, the space the rows leave at their trailing edge.
    void setTrailingInset(qreal inset);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_isFirst = true;
    qreal m_trailingInset = 0;
};

}  // namespace vanto
