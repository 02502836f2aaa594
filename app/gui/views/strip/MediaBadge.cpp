#include "app/gui/views/strip/MediaBadge.h"

#include "app/base/words/Texts.h"
#include "app/gui/look/Symbols.h"
#include "core/classify/TypeIdentifiers.h"
#include "core/model/RelativeTime.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>

namespace vanto {

namespace {

constexpr qreal mediaSymbolSize = 7;
constexpr qreal mediaSpacing = 3;
constexpr qreal padding = 5;

QFont textFont() {
    return Theme::font(9, QFont::DemiBold);
}

}  // namespace

std::optional<QString> MediaBadge::formatName(const MediaInfo& media) {
    // A name's "extension" is often no extension at all ("Image … at 6.40.06 AM"): it counts only when it names a
    // known type, and only when the item's own type has no extension to give.
    std::optional<std::string_view> extension = TypeIdentifiers::preferredExtension(media.typeIdentifier);
    QString text = extension ? QString::fromUtf8(extension->data(), qsizetype(extension->size())) : QString();
    if (text.isEmpty()) {
        const QString suffix = QFileInfo(QString::fromStdString(media.name)).suffix();
        if (TypeIdentifiers::forExtension(suffix.toLower().toStdString())) text = suffix;
    }
    if (text.isEmpty()) return std::nullopt;
    text = text.toUpper();
    return text == u"JPEG" ? QStringLiteral("JPG") : text;
}

std::optional<MediaBadge::Content> MediaBadge::content(const MediaInfo& media, bool isSelected) {
    if (media.isGroup()) {
        const QString count = QString::number(media.fileCount());
        return Content{QStringLiteral("square.stack.fill"), count,
                       localizedFormat("%lld files", {}, {media.fileCount()})};
    }
    switch (media.art) {
        case MediaInfo::Art::video: {
            const QString duration = media.durationSeconds
                                         ? QString::fromStdString(RelativeTime::countdown(*media.durationSeconds))
                                         : QString();
            return Content{QStringLiteral("play.fill"), duration, localized("Video")};
        }
        case MediaInfo::Art::animatedImage:
            if (!isSelected) return std::nullopt;
            return Content{{}, localized("GIF"), localized("Animated image")};
        case MediaInfo::Art::window:
        case MediaInfo::Art::photo: {
            if (!isSelected) return std::nullopt;
            const auto format = formatName(media);
            if (!format) return std::nullopt;
            return Content{{}, *format, localizedFormat("%@ image", {format->toStdString()})};
        }
        case MediaInfo::Art::document:
            return std::nullopt;
    }
    return std::nullopt;
}

QSizeF MediaBadge::sizeHint() const {
    const auto shown = content(media, isSelected);
    if (!shown) return {};
    qreal width = QFontMetricsF(textFont()).horizontalAdvance(shown->text);
    if (!shown->symbol.isEmpty()) width += mediaSymbolSize + (shown->text.isEmpty() ? 0 : mediaSpacing);
    return {width + 2 * padding, height};
}

void MediaBadge::paint(QPainter& painter, const QPointF& origin, const Theme&) const {
    const auto shown = content(media, isSelected);
    if (!shown) return;
    const QRectF capsule(origin, sizeHint());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 140));
    painter.drawRoundedRect(capsule, height / 2, height / 2);
    qreal x = capsule.left() + padding;
    if (!shown->symbol.isEmpty()) {
        Symbols::paint(painter, QRectF(x, capsule.center().y() - mediaSymbolSize / 2, mediaSymbolSize, mediaSymbolSize),
                       shown->symbol, Qt::white);
        x += mediaSymbolSize + mediaSpacing;
    }
    painter.setFont(textFont());
    painter.setPen(Qt::white);
    painter.drawText(QRectF(x, capsule.top(), capsule.right() - padding - x, height), Qt::AlignVCenter | Qt::AlignLeft,
                     shown->text);
    painter.restore();
}

}  // namespace vanto
