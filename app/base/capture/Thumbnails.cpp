/*
 * Turns an image file, encoded image data or a decoded QImage into PNG bytes that fit a box, and
 * reads pixel sizes from encoded data. The overloads that decode meet in thumbnail(), which asks
 * the reader for the size first so that the decoder can scale while it reads; an image already
 * decoded is scaled and goes straight to encoded(). No state is kept between calls, and a failure
 * at any step comes back as an empty optional.
 */
#include "app/base/capture/Thumbnails.h"

#include "platform/RegularFile.h"

#include <QBuffer>
#include <QImageReader>

#include <memory>

namespace vanto::Thumbnails {

namespace {

// Shrinks to fit the box; never enlarges.
QSize fitted(QSize size, QSize box) {
    if (size.width() <= box.width() && size.height() <= box.height()) return size;
    // A very flat image would lose a side to rounding: 4000×10 in a 320×320 box scales to 320×0,
    // which expandedTo makes 320×1.
    return size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

std::optional<Bytes> encoded(const QImage& image) {
    if (image.isNull()) return std::nullopt;
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return std::nullopt;
    return Bytes(data.begin(), data.end());
}

std::optional<Bytes> thumbnail(QImageReader& reader, QSize box) {
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (stored.isValid()) {
        // The reader scales before it turns the image upright.
        const bool turns = reader.transformation() & QImageIOHandler::TransformationRotate90;
        // For an image stored on its side and a 200×100 box, the target must fit 100×200 here, so
        // that the upright result fits 200×100.
        const QSize target = fitted(stored, turns ? box.transposed() : box);
        if (target != stored) reader.setScaledSize(target);
    }
    const QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    // Without a size known beforehand nothing was scaled during the read, so it happens here, on
    // the image already turned upright: the box needs no transposing.
    return encoded(stored.isValid()
                       ? image
                       : image.scaled(fitted(image.size(), box), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

QSize square(int side) {
    return {side, side};
}

}  // namespace

std::optional<Bytes> png(const QString& imagePath) {
    // A pipe or a device would block the reader, or never end.
    const std::unique_ptr<QFile> file = RegularFile::open(imagePath);
    if (!file) return std::nullopt;
    return png(*file, square(maxPixelSize));
}

std::optional<Bytes> png(const Bytes& imageData) {
    QBuffer buffer;
    // fromRawData does not copy: imageData must stay alive and unchanged while the buffer and its
    // reader are in use.
    buffer.setData(
        QByteArray::fromRawData(reinterpret_cast<const char*>(imageData.data()), qsizetype(imageData.size())));
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return thumbnail(reader, square(maxPixelSize));
}

std::optional<PixelSize> pixelSize(const Bytes& imageData) {
    QBuffer buffer;
    buffer.setData(
        QByteArray::fromRawData(reinterpret_cast<const char*>(imageData.data()), qsizetype(imageData.size())));
    buffer.open(QIODevice::ReadOnly);
    const QSize size = QImageReader(&buffer).size();
    // An SVG whose width or height cannot be read has the size 0×0: that tells nothing either.
    if (size.isEmpty()) return std::nullopt;
    return PixelSize{size.width(), size.height()};
}

std::optional<Bytes> png(QFile& imageFile, QSize box) {
    QImageReader reader(&imageFile);
    return thumbnail(reader, box);
}

std::optional<Bytes> png(const QImage& image, QSize box) {
    if (image.isNull()) return std::nullopt;
    return encoded(image.scaled(fitted(image.size(), box), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

}  // namespace vanto::Thumbnails
