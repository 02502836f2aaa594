#include "app/gui/previews/FileGroupGrid.h"

#include "app/base/words/Texts.h"
#include "app/gui/look/Theme.h"
#include "app/gui/look/ViewEnvironment.h"
#include "app/gui/previews/FileThumbnail.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vanto {

namespace {

QString lastPathComponent(const URL& url) {
    const auto path = url.filePath();
    const QString file = path ? QString::fromStdString(*path) : QString::fromStdString(url.text());
    const qsizetype slash = file.lastIndexOf(u'/', file.endsWith(u'/') ? -2 : -1);
    QString name = slash >= 0 ? file.mid(slash + 1) : file;
    if (name.endsWith(u'/')) name.chop(1);
    return name;
}

QFont captionFont() {
    return Theme::captionFont();
}

}  // namespace

// One file: its thumbnail and, under it, its name on one line, truncated in the middle. One element for
// assistive technology, named by the file.
class FileGroupGrid::Tile : public QWidget {
public:
    Tile(const URL& url, QWidget* parent) : QWidget(parent), m_thumbnail(url, this), m_name(lastPathComponent(url)) {
        setAccessibleName(m_name);
        setFixedSize(QSizeF(thumbnailSize.width(), tileHeight()).toSize());
        connect(&m_thumbnail, &FileThumbnail::changed, this, qOverload<>(&QWidget::update));
        connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, this, qOverload<>(&QWidget::update));
    }

    const FileThumbnail& thumbnail() const { return m_thumbnail; }

protected:
    void paintEvent(QPaintEvent*) override {
        const Theme theme = Theme::current();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        m_thumbnail.paint(painter, QRectF(QPointF(), thumbnailSize), theme);
        const QFont font = captionFont();
        const QFontMetricsF metrics(font);
        painter.setFont(font);
        painter.setPen(theme.label());
        const QRectF line(0, thumbnailSize.height() + tileSpacing, thumbnailSize.width(), metrics.height());
        painter.drawText(line, Qt::AlignHCenter | Qt::AlignVCenter,
                         metrics.elidedText(m_name, Qt::ElideMiddle, thumbnailSize.width()));
    }

private:
    FileThumbnail m_thumbnail;
    QString m_name;
};

std::size_t FileGroupGrid::shownCount(std::size_t count) {
    return std::min(count, maximumShown);
}

std::optional<QString> FileGroupGrid::moreLine(std::size_t count) {
    if (count <= maximumShown) return std::nullopt;
    return localizedFormat("and %lld more", {}, {static_cast<long long>(count - maximumShown)});
}

qreal FileGroupGrid::tileHeight() {
    return thumbnailSize.height() + tileSpacing + std::ceil(QFontMetricsF(captionFont()).height());
}

QPointF FileGroupGrid::tileOrigin(std::size_t index, qreal tileHeight) {
    const auto column = qreal(index % columns);
    const auto row = qreal(index / columns);
    return {column * (thumbnailSize.width() + columnSpacing), row * (tileHeight + rowSpacing)};
}

QSizeF FileGroupGrid::gridSize(std::size_t shown) {
    if (shown == 0) return {};
    const auto used = qreal(std::min(shown, columns));
    const auto rows = qreal((shown + columns - 1) / columns);
    return {used * thumbnailSize.width() + (used - 1) * columnSpacing, rows * tileHeight() + (rows - 1) * rowSpacing};
}

FileGroupGrid::FileGroupGrid(std::vector<URL> urls, QWidget* parent) : QWidget(parent), m_urls(std::move(urls)) {
    const std::size_t shown = shownCount(m_urls.size());
    for (std::size_t i = 0; i < shown; ++i) m_tiles.push_back(new Tile(m_urls[i], this));
    if (const auto more = moreLine(m_urls.size())) {
        auto* label = new QLabel(*more, this);
        // The callout style.
        label->setFont(Theme::font(12));
        m_more = label;
    }
    connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, this, qOverload<>(&QWidget::update));
}

std::vector<QWidget*> FileGroupGrid::tiles() const {
    return {m_tiles.begin(), m_tiles.end()};
}

void FileGroupGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QSizeF grid = gridSize(m_tiles.size());
    // Centred across, at the top.
    const QPointF origin(std::round((width() - grid.width()) / 2), margin);
    const qreal height = tileHeight();
    for (std::size_t i = 0; i < m_tiles.size(); ++i) m_tiles[i]->move((origin + tileOrigin(i, height)).toPoint());
    if (m_more) {
        QPalette palette = m_more->palette();
        palette.setColor(QPalette::WindowText, Theme::current().secondaryLabel());
        m_more->setPalette(palette);
        m_more->adjustSize();
        m_more->move(int(std::round((width() - m_more->width()) / 2.0)), int(origin.y() + grid.height() + margin));
    }
}

void FileGroupGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::current().fill());
    painter.drawRoundedRect(QRectF(rect()), backgroundRadius, backgroundRadius);
}

}  // namespace vanto
