#include "app/base/words/KindNames.h"

#include "app/base/words/Texts.h"

namespace vanto::KindNames {

QString symbolName(ClipKind kind) {
    switch (kind) {
        case ClipKind::text: return QStringLiteral("text.alignleft");
        case ClipKind::code: return QStringLiteral("chevron.left.forwardslash.chevron.right");
        case ClipKind::link: return QStringLiteral("link");
        case ClipKind::color: return QStringLiteral("circle.fill");
        case ClipKind::media: return QStringLiteral("photo");
        case ClipKind::secret: return QStringLiteral("lock");
    }
    return {};
}

QString filterName(ClipKind kind) {
    switch (kind) {
        case ClipKind::text: return QStringLiteral("text");
        case ClipKind::code: return QStringLiteral("code");
        case ClipKind::link: return QStringLiteral("links");
        case ClipKind::color: return QStringLiteral("colors");
        case ClipKind::media: return QStringLiteral("files");
        case ClipKind::secret: return QStringLiteral("secrets");
    }
    return {};
}

QString accessibilityName(ClipKind kind) {
    switch (kind) {
        case ClipKind::text: return localized("Text");
        case ClipKind::code: return localized("Code");
        case ClipKind::link: return localized("Link");
        case ClipKind::color: return localized("Color");
        case ClipKind::media: return localized("Image");
        case ClipKind::secret: return localized("Concealed");
    }
    return {};
}

QString spokenKind(const ClipItem& item) {
    const MediaInfo* media = item.content.asMedia();
    if (!media) return accessibilityName(item.kind());
    if (media->isGroup()) return localizedFormat("Group of %lld files", {}, {media->fileCount()});
    switch (media->art) {
        case MediaInfo::Art::window:
        case MediaInfo::Art::photo: return localized("Image");
        case MediaInfo::Art::animatedImage: return localized("Animated image");
        case MediaInfo::Art::video: return localized("Video");
        case MediaInfo::Art::document: return localized("File");
    }
    return {};
}

}  // namespace vanto::KindNames
