#include "app/gui/look/DarkModeImageDimming.h"

#include <algorithm>
#include <cmath>

namespace vanto::DarkModeImageDimming {

qreal brightnessChange(bool isDark) {
    return isDark ? -0.06 : 0.0;
}

QImage applied(QImage image, bool isDark) {
    const qreal change = brightnessChange(isDark);
    if (change == 0 || image.isNull()) return image;
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x];
            const int alpha = qAlpha(pixel);
            // Premultiplied: the shift scales with the pixel's coverage.
            const int shift = int(std::lround(-change * alpha));
            line[x] = qRgba(std::max(0, qRed(pixel) - shift), std::max(0, qGreen(pixel) - shift),
                            std::max(0, qBlue(pixel) - shift), alpha);
        }
    }
    return image;
}

QColor applied(QColor color, bool isDark) {
    const qreal change = brightnessChange(isDark);
    if (change == 0) return color;
    const QColor rgb = color.toRgb();
    return QColor::fromRgbF(float(std::max(0.0, rgb.redF() + change)), float(std::max(0.0, rgb.greenF() + change)),
                            float(std::max(0.0, rgb.blueF() + change)), rgb.alphaF());
}

}  // namespace vanto::DarkModeImageDimming
