#pragma once

#include "core/model/Bytes.h"
#include "core/support/Uuid.h"

#include <QCache>
#include <QImage>
#include <QPixmap>
#include <QSize>

#include <optional>
#include <vector>

namespace vanto {

class ClipHistory;

// The decoded thumbnail pictures of history items, by item identifier, bounded by bytes: a picture is decoded
// once and then served from here until it is evicted, its item leaves the history, or the history is cleared.
// Data that does not decode is not remembered, so it is tried again. Main thread only.
class ThumbnailCache {
public:
    static constexpr qsizetype defaultMaxBytes = qsizetype(32) << 20;

    explicit ThumbnailCache(qsizetype maxBytes = defaultMaxBytes);
    // The cache every thumbnail shares.
    static ThumbnailCache& shared();

    // The item's picture: from the cache, else decoded from `png` and kept; none when there is nothing that
    // decodes.
    std::optional<QImage> picture(const Uuid& id, const std::optional<Bytes>& png);
    // The cached picture scaled to fill `size` at the device `scale` (cropped to it, centred), dimmed in the
    // dark; kept beside the picture for the next drawing at that size. A null pixmap when the item has no cached
    // picture.
    QPixmap rendering(const Uuid& id, QSizeF size, qreal scale, bool isDark);

    bool contains(const Uuid& id) const { return m_entries.contains(id); }
    qsizetype count() const { return m_entries.count(); }
    qsizetype totalBytes() const { return m_entries.totalCost(); }
    // How many pictures were decoded so far.
    int decodeCount() const { return m_decodeCount; }
    void remove(const Uuid& id) { m_entries.remove(id); }
    void clear() { m_entries.clear(); }
    // Drops the pictures of items that leave the history, and all of them when it is cleared, once control
    // returns to the event loop. The connection ends with the history.
    void follow(const ClipHistory& history);

private:
    struct Rendering {
        QSize pixels;
        qreal scale = 1;
        bool isDark = false;
        QPixmap pixmap;
    };
    struct Entry {
        QImage picture;
        // The latest renderings first; a strip thumbnail and a row icon of one item keep one each.
        std::vector<Rendering> renderings;
        qsizetype bytes() const;
    };
    static constexpr std::size_t renderingsKept = 2;

    void dropItemsMissingFrom(const ClipHistory& history);

    QCache<Uuid, Entry> m_entries;
    int m_decodeCount = 0;
};

}  // namespace vanto
