// Drawing the media strip's pictures: 25 cached thumbnails, 25 placeholder pictures and 25 symbols, each against
// 25 blits of pixmaps already scaled to the same size, in the same run. Offscreen, at device scale 1 and 2.

#include "app/gui/look/MediaArt.h"
#include "app/gui/look/MediaPalette.h"
#include "app/gui/look/Symbols.h"
#include "app/gui/look/Theme.h"
#include "app/gui/views/item/Thumbnail.h"
#include "app/gui/views/item/ThumbnailCache.h"

#include <benchmark/benchmark.h>
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <cmath>
#include <vector>

using namespace vanto;

namespace {

// The grid helpers rely on count being columns squared: `target` uses `columns` for its rows too.
constexpr int count = 25;
constexpr int columns = 5;
const QSizeF thumbnailSize(104, 68);
const QSizeF symbolSize(16, 16);

// Needs a live application for its palette, so it may be called from a running benchmark but not
// from a namespace-scope initialiser.
Theme theme() {
    return Theme(QGuiApplication::palette(), Appearance{});
}

// A target large enough for a 5 × 5 grid of `cell`, at the device scale.
QImage target(const QSizeF& cell, qreal scale) {
    // Sized in device pixels: thumbnails of 104 × 68 at scale 2 need 1040 × 680.
    QImage image(int(std::ceil(cell.width() * columns * scale)), int(std::ceil(cell.height() * columns * scale)),
                 QImage::Format_ARGB32_Premultiplied);
    // Lets painters work in logical units, so `cellAt` serves both scales. Without it the grid
    // would fill only the top left quarter of the image at scale 2.
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    return image;
}

// Fills row by row, by integer division: thumbnail 7 is in column 2 of row 1, at (208, 68).
QRectF cellAt(int index, const QSizeF& cell) {
    return {QPointF((index % columns) * cell.width(), (index / columns) * cell.height()), cell};
}

// What a real copy's thumbnail is like: a photo-sized PNG no longer than 320 pixels.
Bytes photoPNG(int seed) {
    QImage image(320, 213, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 320, 213);
    // Hues must stay below 360. Seeds 0 to 24 give 0 to 336 here, so no two pictures are alike;
    // the second colour can pass the end, as seed 24 does with 426, and wraps to 66.
    gradient.setColorAt(0, QColor::fromHsv(seed * 14 % 360, 160, 220));
    gradient.setColorAt(1, QColor::fromHsv((seed * 14 + 90) % 360, 200, 120));
    painter.fillRect(image.rect(), gradient);
    // Ends the painting before the image is encoded below.
    painter.end();
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return Bytes(data.begin(), data.end());
}

// The floor for the other benchmarks: nothing is decoded, scaled or drawn as a shape in the loop,
// only copied.
void blitBaseline(benchmark::State& state, const QSizeF& cell) {
    const qreal scale = qreal(state.range(0));
    std::vector<QPixmap> pixmaps;
    for (int i = 0; i < count; ++i) {
        // Made in device pixels, 208 × 136 for a thumbnail at scale 2. With the ratio set below,
        // each pixmap lands on its cell pixel for pixel and is not rescaled.
        QPixmap pixmap((cell * scale).toSize());
        pixmap.fill(QColor::fromHsv(i * 14, 160, 220));
        pixmap.setDevicePixelRatio(scale);
        pixmaps.push_back(pixmap);
    }
    QImage image = target(cell, scale);
    for (auto _ : state) {
        // The painter is opened and closed in each iteration here and in the benchmarks compared
        // with this one, so its cost weighs on both sides.
        QPainter painter(&image);
        for (int i = 0; i < count; ++i) painter.drawPixmap(cellAt(i, cell).topLeft(), pixmaps[std::size_t(i)]);
    }
    // Marks the pixels as used, so that the drawing counts as having an effect.
    benchmark::DoNotOptimize(image.bits());
}

void BM_Baseline_Blit25Thumbnails(benchmark::State& state) {
    blitBaseline(state, thumbnailSize);
}
// The argument is the device scale, read back through range(0).
BENCHMARK(BM_Baseline_Blit25Thumbnails)->Arg(1)->Arg(2);

// The pictures are encoded and given their ids before the loop, and the loop passes those same ids
// again, as the cache can only help with pictures it has met.
void BM_Thumbnail25Cached(benchmark::State& state) {
    const qreal scale = qreal(state.range(0));
    std::vector<MediaInfo> media;
    std::vector<Uuid> ids;
    for (int i = 0; i < count; ++i) {
        media.push_back({.name = "IMG.png", .art = MediaInfo::Art::photo, .thumbnailPNG = photoPNG(i)});
        ids.push_back(Uuid::random());
    }
    const Theme look = theme();
    QImage image = target(thumbnailSize, scale);
    {
        // Decoded and scaled once, outside the measurement, as the strip's first drawing does.
        QPainter painter(&image);
        // Same ids, cells and scale as in the timed loop. The enclosing block ends this painter
        // before the loop opens another, since an image takes one active painter at a time.
        for (int i = 0; i < count; ++i)
            Thumbnail{media[std::size_t(i)], ids[std::size_t(i)]}.paint(painter, cellAt(i, thumbnailSize), look);
    }
    for (auto _ : state) {
        QPainter painter(&image);
        for (int i = 0; i < count; ++i)
            Thumbnail{media[std::size_t(i)], ids[std::size_t(i)]}.paint(painter, cellAt(i, thumbnailSize), look);
    }
    benchmark::DoNotOptimize(image.bits());
    // The cache is shared by the whole process; emptied here, it does not carry these pictures
    // into the next run or the other scale.
    ThumbnailCache::shared().clear();
}
BENCHMARK(BM_Thumbnail25Cached)->Arg(1)->Arg(2);

void BM_MediaArt25Placeholders(benchmark::State& state) {
    const qreal scale = qreal(state.range(0));
    const Theme look = theme();
    const MediaInfo::Art arts[] = {MediaInfo::Art::window, MediaInfo::Art::photo, MediaInfo::Art::animatedImage,
                                   MediaInfo::Art::video, MediaInfo::Art::document};
    const MediaPalette palette = MediaPalette::neutral(look);
    QImage image = target(thumbnailSize, scale);
    for (auto _ : state) {
        QPainter painter(&image);
        // With five kinds and five columns, each column shows one kind and each kind is drawn five
        // times.
        for (int i = 0; i < count; ++i) MediaArt{arts[i % 5], palette}.paint(painter, cellAt(i, thumbnailSize), look);
    }
    benchmark::DoNotOptimize(image.bits());
}
BENCHMARK(BM_MediaArt25Placeholders)->Arg(1)->Arg(2);

void BM_Baseline_Blit25Symbols(benchmark::State& state) {
    blitBaseline(state, symbolSize);
}
BENCHMARK(BM_Baseline_Blit25Symbols)->Arg(1)->Arg(2);

void BM_Symbol25(benchmark::State& state) {
    const qreal scale = qreal(state.range(0));
    const QStringList& names = Symbols::names();
    const QColor color = theme().secondaryLabel();
    QImage image = target(symbolSize, scale);
    for (auto _ : state) {
        QPainter painter(&image);
        // Names repeat when there are fewer than 25: with 10 names, cell 12 shows name 2. With
        // more, only the first 25 are drawn. The list must not be empty.
        for (int i = 0; i < count; ++i) Symbols::paint(painter, cellAt(i, symbolSize), names[i % names.size()], color);
    }
    benchmark::DoNotOptimize(image.bits());
}
BENCHMARK(BM_Symbol25)->Arg(1)->Arg(2);

}  // namespace

// The benchmarks are registered before main but run only after the application exists, which
// pixmaps and the palette need.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
