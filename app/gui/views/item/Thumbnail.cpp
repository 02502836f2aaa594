#include "app/gui/views/item/Thumbnail.h"

#include "app/gui/look/MediaArt.h"
#include "app/gui/look/SeedPalettes.h"
#include "app/gui/views/item/ThumbnailCache.h"

#include <QPainter>

namespace vanto {

void Thumbnail::paint(QPainter& painter, const QRectF& frame, const Theme& theme) const {
    ThumbnailCache& cache = ThumbnailCache::shared();
    if (cache.picture(id, media.thumbnailPNG)) {
        const qreal scale = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        const QPixmap pixmap = cache.rendering(id, frame.size(), scale, theme.isDark());
        if (!pixmap.isNull()) {
            painter.drawPixmap(frame.topLeft(), pixmap);
            return;
        }
    }
    MediaArt{media.art, SeedPalettes::palette(id, theme)}.paint(painter, frame, theme);
}

}  // namespace vanto
