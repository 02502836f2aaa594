#pragma once

#include "app/gui/look/Theme.h"
#include "core/model/MediaInfo.h"
#include "core/support/Uuid.h"

#include <QRectF>

class QPainter;

namespace vanto {

// A media item's picture: its stored thumbnail, decoded once per item (ThumbnailCache::shared), scaled to fill
// the frame and cropped to it; without a usable thumbnail the placeholder art in the item's palette.
struct Thumbnail {
    const MediaInfo& media;
    Uuid id;

    void paint(QPainter& painter, const QRectF& frame, const Theme& theme) const;
};

}  // namespace vanto
