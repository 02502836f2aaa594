#include "app/base/popover/DragProvider.h"

#include "app/base/files/TemporaryFiles.h"
#include "app/base/history/ClipHistory.h"
#include "app/base/popover/ItemFormats.h"
#include "app/base/popover/LinkURL.h"
#include "app/base/popover/MediaDragData.h"
#include "core/classify/TypeIdentifiers.h"
#include "platform/RegularFile.h"

#include <QUrl>

#include <filesystem>

namespace vanto {

namespace {

// The media's name without an extension of its type, which the copy gets anyway.
std::string baseName(const MediaInfo& media) {
    const std::filesystem::path name(media.name);
    const std::string extension = name.extension().string();
    const bool isOwnType =
        extension.size() > 1 && TypeIdentifiers::forExtension(extension.substr(1)) == media.typeIdentifier;
    return isOwnType ? name.stem().string() : media.name;
}

QUrl qurl(const URL& url) {
    return QUrl::fromEncoded(QByteArray::fromStdString(url.text()), QUrl::StrictMode);
}

}  // namespace

DragProvider::DragProvider(ClipHistory& history, ItemFormats& formats, TemporaryFiles& temporaryFiles)
    : m_history(history), m_formats(formats), m_temporaryFiles(temporaryFiles) {}

std::unique_ptr<QMimeData> DragProvider::provide(const ClipItem& item) {
    auto data = std::make_unique<QMimeData>();
    if (const std::optional<std::string> chosen = m_formats.chosenText(item.id)) {
        data->setText(QString::fromStdString(*chosen));
    } else if (const RichText* text = item.content.asRichText()) {
        // The rich forms are not offered: a drop takes the text as the user sees it.
        data->setText(QString::fromStdString(text->plain));
    } else if (const std::string* link = item.content.asLink()) {
        const std::optional<URL> url = URL::parseEncoding(LinkURL::text(*link));
        if (url) {
            data->setUrls({qurl(*url)});
            data->setText(QString::fromStdString(url->text()));
        } else {
            data->setText(QString::fromStdString(*link));
        }
    } else if (const ColorValue* color = item.content.asColor()) {
        data->setText(QString::fromStdString(color->string(std::nullopt)));
    } else if (const MediaInfo* media = item.content.asMedia()) {
        // Only the first file of a group is offered; a pipe or a device would hold the drop target.
        if (media->fileURL) {
            const std::optional<std::string> path = media->fileURL->filePath();
            if (path && RegularFile::canBeHandedOn(*path)) {
                data->setUrls({qurl(*media->fileURL)});
                return data;
            }
        }
        return mediaFromHistory(item.id, *media);
    }
    // A protected item gives nothing.
    return data;
}

std::unique_ptr<QMimeData> DragProvider::mediaFromHistory(const Uuid& id, const MediaInfo& media) {
    const std::string_view mimeType = TypeIdentifiers::preferredMIMEType(media.typeIdentifier).value_or("image/png");
    auto data = std::make_unique<MediaDragData>(QString::fromUtf8(mimeType.data(), mimeType.size()));
    // Read when the drag starts: a drop target asks for the data while the drop waits for the answer.
    m_history.blob(id, data.get(),
                   [data = data.get(), &files = m_temporaryFiles, name = baseName(media),
                    type = media.typeIdentifier](ClipHistory::Blob blob) {
                       // Without bytes the drop receives nothing.
                       if (!blob) return;
                       data->setData(data->mimeType(), QByteArray(reinterpret_cast<const char*>(blob->data()),
                                                                  static_cast<qsizetype>(blob->size())));
                       if (const std::optional<std::filesystem::path> file = files.write(*blob, name, type))
                           data->setUrls({QUrl::fromLocalFile(QString::fromStdString(file->string()))});
                   });
    return data;
}

}  // namespace vanto
