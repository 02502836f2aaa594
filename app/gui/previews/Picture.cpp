#include "app/gui/previews/Picture.h"

#include "platform/RegularFile.h"

#include <QBuffer>
#include <QImageReader>

#include <memory>

namespace vanto {

namespace {

// An image count of 0 means the reader cannot tell without reading on, as with some animations.
bool animates(const QImageReader& reader) {
    return reader.supportsAnimation() && reader.imageCount() != 1;
}

}  // namespace

std::optional<Picture> Picture::decode(ClipHistory::Blob bytes) {
    if (!bytes || bytes->empty()) return std::nullopt;
    // Read in place: the bytes are shared, not copied.
    const QByteArray data =
        QByteArray::fromRawData(reinterpret_cast<const char*>(bytes->data()), qsizetype(bytes->size()));
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const bool isAnimated = animates(reader);
    QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    Picture picture{.image = std::move(image), .isAnimated = isAnimated};
    if (isAnimated) picture.bytes = std::move(bytes);
    return picture;
}

std::optional<Picture> Picture::decodeFile(const QString& path) {
    // Only regular files: a pipe or device would block the reader.
    const std::unique_ptr<QFile> file = RegularFile::open(path);
    if (!file) return std::nullopt;
    QImageReader reader(file.get());
    reader.setAutoTransform(true);
    const bool isAnimated = animates(reader);
    QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    Picture picture{.image = std::move(image), .isAnimated = isAnimated};
    if (isAnimated) picture.file = path;
    return picture;
}

}  // namespace vanto
