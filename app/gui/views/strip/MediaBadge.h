#pragma once

#include "app/gui/look/Theme.h"
#include "core/model/MediaInfo.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

class QPainter;

namespace vanto {

// The small dark capsule over a thumbnail's bottom-leading corner: a group's file count, a video's play mark and
// duration, or (only while selected) "GIF" or the image format.
struct MediaBadge {
    struct Content {
        // A symbol before the text, if any.
        QString symbol;
        QString text;
        QString accessibilityLabel;

        friend bool operator==(const Content&, const Content&) = default;
    };

    const MediaInfo& media;
    bool isSelected = false;

    static constexpr qreal height = 15;

    // What the badge shows; none when it shows nothing.
    static std::optional<Content> content(const MediaInfo& media, bool isSelected);
    // The upper-cased preferred extension of the media's type, else the extension of its name when that names a
    // known type; "JPEG" reads "JPG". None without either.
    static std::optional<QString> formatName(const MediaInfo& media);

    QSizeF sizeHint() const;
    // Draws the badge in its natural size at `origin` (its top-left corner).
    void paint(QPainter& painter, const QPointF& origin, const Theme& theme) const;
};

}  // namespace vanto
