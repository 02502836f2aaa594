#include "app/gui/look/FileIcons.h"

#include "app/gui/look/Symbols.h"
#include "core/classify/TypeIdentifiers.h"

#include <QFileInfo>
#include <QMimeDatabase>

namespace vanto::FileIcons {

namespace {

QIcon themed(const QMimeType& type) {
    // The type's own icon, else its generic family's, else our document symbol.
    return QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName(), Symbols::qicon("doc")));
}

}  // namespace

QIcon icon(const MediaInfo& media) {
    if (media.fileURL) {
        if (const auto path = media.fileURL->filePath()) {
            const QString file = QString::fromStdString(*path);
            if (QFileInfo::exists(file)) return forFile(file);
        }
    }
    return forType(media.typeIdentifier);
}

QIcon forFile(const QString& path) {
    return themed(QMimeDatabase().mimeTypeForFile(path));
}

QIcon forType(std::string_view typeIdentifier) {
    const auto mime = TypeIdentifiers::preferredMIMEType(typeIdentifier);
    const QMimeDatabase database;
    const QMimeType type = database.mimeTypeForName(mime ? QString::fromUtf8(mime->data(), qsizetype(mime->size()))
                                                         : QStringLiteral("application/octet-stream"));
    return themed(type.isValid() ? type : database.mimeTypeForName(QStringLiteral("application/octet-stream")));
}

}  // namespace vanto::FileIcons
