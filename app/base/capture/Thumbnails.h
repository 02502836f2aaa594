#pragma once

#include "core/model/Bytes.h"

#include <QFile>
#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>
#include <optional>

namespace vanto {

// Small PNG previews and pixel sizes of images, read from their encoded form: the decoder scales while it reads
// where the format allows, and the image's stored orientation is applied. Any thread.
namespace Thumbnails {

// The longest side of the thumbnail of a copied image or image file.
inline constexpr int maxPixelSize = 320;

struct PixelSize {
    std::int64_t width = 0;
    std::int64_t height = 0;

    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// The thumbnail of the image file at the path; none for anything but a regular file holding a readable image.
std::optional<Bytes> png(const QString& imagePath);
// The thumbnail of encoded image data; none when it cannot be decoded.
std::optional<Bytes> png(const Bytes& imageData);
// The stored size of encoded image data, read without decoding the pixels; none when the format does not tell.
std::optional<PixelSize> pixelSize(const Bytes& imageData);

// Thumbnails that fit a box rather than a side, for the previews of copied files; the file is read where it stands.
std::optional<Bytes> png(QFile& imageFile, QSize box);
std::optional<Bytes> png(const QImage& image, QSize box);

}  // namespace Thumbnails
}  // namespace vanto
