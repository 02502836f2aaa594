#pragma once

#include "app/gui/look/Theme.h"
#include "core/model/URL.h"

#include <QFutureWatcher>
#include <QImage>
#include <QObject>
#include <QRectF>
#include <QSize>
#include <QString>

#include <optional>

class QPainter;

namespace vanto {

// The picture of one file: its thumbnail, loaded once in the background, scaled to fit the frame; until then (or
// when there is none) the file's icon, scaled to fit and inset by 10. Both are dimmed in the dark. The thumbnail
// is the desktop's own (the shared thumbnail cache of the freedesktop thumbnail specification, when its entry is
// current), else, for an image file, a scaled-down read of the image. Main thread; changed() asks for a redraw.
class FileThumbnail : public QObject {
    Q_OBJECT

public:
    // The thumbnail is asked for at this size and scale.
    static constexpr QSize requestSize{208, 152};
    static constexpr qreal requestScale = 2;
    static constexpr qreal iconInset = 10;

    explicit FileThumbnail(URL url, QObject* parent = nullptr);

    const URL& url() const { return m_url; }
    const QImage& image() const { return m_image; }
    void paint(QPainter& painter, const QRectF& frame, const Theme& theme) const;

    // Any thread: the thumbnail of the regular file at `path`, at most `pixels` large; none when it has none.
    static std::optional<QImage> load(const QString& path, QSize pixels);
    // The freedesktop thumbnail cache's folder ($XDG_CACHE_HOME/thumbnails).
    static QString cacheFolder();

signals:
    void changed();

private:
    URL m_url;
    QImage m_image;
    // The image as drawn in the dark, made at the first such drawing.
    mutable QImage m_dimmedImage;
    QFutureWatcher<std::optional<QImage>> m_loading;
};

}  // namespace vanto
