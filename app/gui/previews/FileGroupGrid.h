#pragma once

#include "core/model/URL.h"

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <cstddef>
#include <optional>
#include <vector>

namespace vanto {

// The files of a group as tiles (thumbnail and name) in rows of four, at most twelve, on a rounded field; a line
// under them counts the files not shown. Main thread only.
class FileGroupGrid : public QWidget {
    Q_OBJECT

public:
    static constexpr std::size_t maximumShown = 12;
    static constexpr std::size_t columns = 4;
    static constexpr QSizeF thumbnailSize{104, 76};
    static constexpr qreal columnSpacing = 12;
    static constexpr qreal rowSpacing = 14;
    static constexpr qreal margin = 16;
    static constexpr qreal tileSpacing = 6;
    static constexpr qreal backgroundRadius = 10;

    // How many tiles a group of `count` files shows.
    static std::size_t shownCount(std::size_t count);
    // "and N more" for the files beyond the first twelve; none when all are shown.
    static std::optional<QString> moreLine(std::size_t count);
    // A tile's top left corner within the grid (its margin excluded), with tiles `tileHeight` high.
    static QPointF tileOrigin(std::size_t index, qreal tileHeight);
    static qreal tileHeight();
    static QSizeF gridSize(std::size_t shown);

    explicit FileGroupGrid(std::vector<URL> urls, QWidget* parent = nullptr);

    const std::vector<URL>& urls() const { return m_urls; }
    // The tiles, in order.
    std::vector<QWidget*> tiles() const;
    // The "and N more" line; null when every file has a tile.
    QWidget* moreLabel() const { return m_more; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Tile;

    std::vector<URL> m_urls;
    std::vector<Tile*> m_tiles;
    QWidget* m_more = nullptr;
};

}  // namespace vanto
