#include "app/gui/settings/StorageBar.h"

#include "app/base/words/Texts.h"
#include "app/gui/look/Theme.h"
#include "app/gui/settings/FlowLayout.h"
#include "core/model/FileSize.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace vanto {

namespace {

constexpr int barRowSpacing = 8;
// The legend's parts: the dot, the name and the size.
constexpr qreal dotSize = 8;
constexpr int entrySpacing = 5;
constexpr qreal legendFontSize = 12;

// The bar itself: the segments, then the track in what is left, inside a rounded outline.
class Bar : public QWidget {
public:
    Bar(const StorageBreakdown& storage, const std::int64_t& limit) : m_storage(storage), m_limit(limit) {
        setFixedHeight(StorageBar::barHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const Theme theme = Theme::current();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath outline;
        outline.addRoundedRect(QRectF(rect()), StorageBar::barRadius, StorageBar::barRadius);
        painter.setClipPath(outline);
        const std::vector<qreal> widths = StorageBar::segmentWidths(m_storage, m_limit, width());
        qreal x = 0;
        for (std::size_t index = 0; index < widths.size(); ++index) {
            painter.fillRect(QRectF(x, 0, widths[index], height()),
                             StorageBar::color(m_storage.segments[index].category, theme.isDark()));
            x += widths[index] + StorageBar::segmentGap;
        }
        if (x < width()) painter.fillRect(QRectF(x, 0, width() - x, height()), theme.quaternaryLabel());
    }

private:
    const StorageBreakdown& m_storage;
    const std::int64_t& m_limit;
};

// One legend entry: the category's dot, name and size, read out as one.
class LegendEntry : public QWidget {
public:
    explicit LegendEntry(const StorageBreakdown::Segment& segment)
        : m_category(segment.category),
          m_name(StorageBar::name(segment.category)),
          m_size(StorageBar::size(segment.bytes)) {
        setFont(Theme::font(legendFontSize));
        setAccessibleName(m_name + QStringLiteral(", ") + m_size);
    }

    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        const int textWidth = metrics.horizontalAdvance(m_name) + entrySpacing + metrics.horizontalAdvance(m_size);
        return {static_cast<int>(dotSize) + entrySpacing + textWidth, std::max(metrics.height(), int(dotSize))};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const Theme theme = Theme::current();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(StorageBar::color(m_category, theme.isDark()));
        painter.drawEllipse(QRectF(0, (height() - dotSize) / 2, dotSize, dotSize));
        const QFontMetrics metrics(font());
        int x = static_cast<int>(dotSize) + entrySpacing;
        const QRect line(0, 0, width(), height());
        painter.setPen(theme.label());
        painter.drawText(line.adjusted(x, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, m_name);
        x += metrics.horizontalAdvance(m_name) + entrySpacing;
        painter.setPen(theme.secondaryLabel());
        painter.drawText(line.adjusted(x, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, m_size);
    }

private:
    StorageBreakdown::Category m_category;
    QString m_name;
    QString m_size;
};

}  // namespace

StorageBar::StorageBar(StorageBreakdown storage, std::int64_t limit, QWidget* parent)
    : QWidget(parent),
      m_storage(std::move(storage)),
      m_limit(limit),
      m_total(new QLabel),
      m_bar(new Bar(m_storage, m_limit)),
      m_legend(new QWidget),
      m_legendLayout(new FlowLayout(legendSpacing, legendLineSpacing, m_legend)) {
    auto* totalRow = new QHBoxLayout;
    totalRow->addWidget(new QLabel(localized("Space used")), 1);
    m_total->setForegroundRole(QPalette::PlaceholderText);
    totalRow->addWidget(m_total);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(barRowSpacing);
    layout->addLayout(totalRow);
    layout->addWidget(m_bar);
    layout->addWidget(m_legend);
    rebuildLegend();
}

void StorageBar::setStorage(StorageBreakdown storage) {
    m_storage = std::move(storage);
    rebuildLegend();
    m_bar->update();
}

void StorageBar::rebuildLegend() {
    m_total->setText(totalText(m_storage.totalBytes(), m_limit));
    while (QLayoutItem* item = m_legendLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const StorageBreakdown::Segment& segment : m_storage.segments)
        m_legendLayout->addWidget(new LegendEntry(segment));
    m_legend->setVisible(!m_storage.segments.empty());
}

QString StorageBar::name(Category category) {
    switch (category) {
        case Category::images:
            return localized("Images");
        case Category::videos:
            return localized("Videos");
        case Category::files:
            return localized("Files");
        case Category::text:
            return localized("Text");
        case Category::links:
            return localized("Links");
        case Category::code:
            return localized("Code");
        case Category::colors:
            return localized("Colors");
    }
    return {};
}

QString StorageBar::size(std::int64_t bytes) {
    return QString::fromStdString(FileSize::string(bytes));
}

QColor StorageBar::color(Category category, bool isDark) {
    switch (category) {
        case Category::images:
            return Theme::tint(u"images", isDark);
        case Category::videos:
            return Theme::system(Theme::SystemColor::yellow, isDark);
        case Category::files:
            return Theme::tint(u"files", isDark);
        case Category::text:
            return Theme::tint(u"text", isDark);
        case Category::links:
            return Theme::tint(u"links", isDark);
        case Category::code:
            return Theme::tint(u"code", isDark);
        case Category::colors:
            return Theme::tint(u"colors", isDark);
    }
    return Theme::tint(u"", isDark);
}

QString StorageBar::totalText(std::int64_t total, std::int64_t limit) {
    return localizedFormat("%@ of %@", {size(total).toStdString(), size(limit).toStdString()});
}

std::vector<qreal> StorageBar::segmentWidths(const StorageBreakdown& storage, std::int64_t limit, qreal width) {
    const double scale = static_cast<double>(std::max(limit, storage.totalBytes()));
    std::vector<qreal> widths;
    for (const StorageBreakdown::Segment& segment : storage.segments)
        widths.push_back(
            std::max(minimumSegmentWidth, scale > 0 ? width * static_cast<double>(segment.bytes) / scale : 0.0));
    return widths;
}

}  // namespace vanto
