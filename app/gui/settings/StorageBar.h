#pragma once

// Qt's headers come first: moc cannot parse <compare> when it meets it before them.
#include <QColor>
#include <QString>
#include <QWidget>

#include "core/store/HistoryLimits.h"
#include "core/store/StorageBreakdown.h"

#include <cstdint>
#include <vector>

class QLabel;

namespace vanto {

class FlowLayout;

// How much of the history's byte budget is used and by what: the total against the limit, a bar of one segment
// per category (largest first, as the breakdown lists them) over a track, and a legend that wraps. Passive: it
// shows the breakdown it is given. Main thread only.
class StorageBar : public QWidget {
    Q_OBJECT

public:
    using Category = StorageBreakdown::Category;

    static constexpr int barHeight = 14;
    static constexpr qreal barRadius = 4;
    // The thinnest a segment is drawn, so that a category with a few bytes still shows.
    static constexpr qreal minimumSegmentWidth = 2;
    static constexpr qreal segmentGap = 1;
    static constexpr int legendSpacing = 14;
    static constexpr int legendLineSpacing = 4;

    explicit StorageBar(StorageBreakdown storage = {}, std::int64_t limit = HistoryLimits::maximumBytes,
                        QWidget* parent = nullptr);

    const StorageBreakdown& storage() const { return m_storage; }
    void setStorage(StorageBreakdown storage);

    // The category's display name ("Images").
    static QString name(Category category);
    // A byte count in the file-size style ("Zero KB", "12.3 MB").
    static QString size(std::int64_t bytes);
    static QColor color(Category category, bool isDark);
    // "12.3 MB of 500 MB".
    static QString totalText(std::int64_t total, std::int64_t limit);
    // The width of each segment in a bar `width` wide: its share of the limit, or of the total once that is
    // larger, and never below minimumSegmentWidth.
    static std::vector<qreal> segmentWidths(const StorageBreakdown& storage, std::int64_t limit, qreal width);

    QLabel* totalLabel() const { return m_total; }
    // The legend's entries, one per segment; hidden while there is none.
    QWidget* legend() const { return m_legend; }

private:
    void rebuildLegend();

    StorageBreakdown m_storage;
    std::int64_t m_limit;
    QLabel* m_total;
    QWidget* m_bar;
    QWidget* m_legend;
    FlowLayout* m_legendLayout;
};

}  // namespace vanto
