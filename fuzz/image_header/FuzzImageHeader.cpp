// Reads the fuzz bytes as a copied image (PNG, JPEG, GIF, TIFF, …): its stored size from the header, and its
// thumbnail. Besides not crashing: a size is positive, and a thumbnail fits the thumbnail's side.
#include "app/base/capture/Thumbnails.h"
#include "fuzz/support/Check.h"
#include "fuzz/support/OffscreenApplication.h"

#include <QImage>

#include <cstdint>

using namespace vanto;
using fuzzing::check;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzing::makeOffscreenApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Bytes image(data, data + size);
    if (const auto pixels = Thumbnails::pixelSize(image)) check(pixels->width > 0 && pixels->height > 0);
    if (const auto png = Thumbnails::png(image)) {
        const QImage thumbnail = QImage::fromData(png->data(), int(png->size()), "PNG");
        check(!thumbnail.isNull() && thumbnail.width() <= Thumbnails::maxPixelSize &&
              thumbnail.height() <= Thumbnails::maxPixelSize);
    }
    return 0;
}
