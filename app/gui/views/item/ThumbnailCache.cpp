#include "app/gui/views/item/ThumbnailCache.h"

#include "app/base/history/ClipHistory.h"
#include "app/gui/look/DarkModeImageDimming.h"

#include <QPainter>

#include <cmath>
#include <unordered_set>

namespace vanto {

qsizetype ThumbnailCache::Entry::bytes() const {
    qsizetype total = picture.sizeInBytes();
    for (const Rendering& rendering : renderings)
        total += qsizetype(rendering.pixmap.width()) * rendering.pixmap.height() * 4;
    return total;
}

ThumbnailCache::ThumbnailCache(qsizetype maxBytes) : m_entries(maxBytes) {}

ThumbnailCache& ThumbnailCache::shared() {
    static ThumbnailCache cache;
    return cache;
}

std::optional<QImage> ThumbnailCache::picture(const Uuid& id, const std::optional<Bytes>& png) {
    if (const Entry* entry = m_entries.object(id)) return entry->picture;
    if (!png || png->empty()) return std::nullopt;
    ++m_decodeCount;
    QImage decoded;
    if (!decoded.loadFromData(reinterpret_cast<const uchar*>(png->data()), int(png->size()))) return std::nullopt;
    auto* entry = new Entry{decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied), {}};
    m_entries.insert(id, entry, entry->bytes());
    return decoded;
}

QPixmap ThumbnailCache::rendering(const Uuid& id, QSizeF size, qreal scale, bool isDark) {
    Entry* entry = m_entries.object(id);
    const QSize pixels(int(std::ceil(size.width() * scale)), int(std::ceil(size.height() * scale)));
    if (!entry || pixels.isEmpty()) return {};
    for (const Rendering& rendering : entry->renderings)
        if (rendering.pixels == pixels && rendering.scale == scale && rendering.isDark == isDark)
            return rendering.pixmap;

    // Scale to fill, keeping the aspect ratio, and crop the overflow evenly.
    const QSize filled = entry->picture.size().scaled(pixels, Qt::KeepAspectRatioByExpanding);
    QImage scaled = entry->picture.scaled(filled, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled = scaled.copy(
        QRect(QPoint((filled.width() - pixels.width()) / 2, (filled.height() - pixels.height()) / 2), pixels));
    QPixmap pixmap = QPixmap::fromImage(DarkModeImageDimming::applied(std::move(scaled), isDark));
    pixmap.setDevicePixelRatio(scale);

    // Re-inserting recounts the entry's bytes; an entry that no longer fits the bound is dropped.
    Entry* updated = m_entries.take(id);
    updated->renderings.insert(updated->renderings.begin(), {pixels, scale, isDark, pixmap});
    if (updated->renderings.size() > renderingsKept) updated->renderings.resize(renderingsKept);
    m_entries.insert(id, updated, updated->bytes());
    return pixmap;
}

void ThumbnailCache::follow(const ClipHistory& history) {
    // Checked once the changes of the moment are done: moving an item takes it out and puts it back.
    QObject::connect(
        &history, &ClipHistory::itemsChanged, &history, [this, &history] { dropItemsMissingFrom(history); },
        Qt::QueuedConnection);
}

void ThumbnailCache::dropItemsMissingFrom(const ClipHistory& history) {
    if (m_entries.isEmpty()) return;
    std::unordered_set<Uuid> listed;
    listed.reserve(history.items().size());
    for (const ClipItem& item : history.items()) listed.insert(item.id);
    for (const Uuid& id : m_entries.keys())
        if (!listed.contains(id)) m_entries.remove(id);
}

}  // namespace vanto
