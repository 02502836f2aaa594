// The sample histories' pictures as the look draws them: each seed picture in its palette, the document's page
// with its title line. The drawings are kept under the build folder.
#include "app/base/sample/SeedData.h"
#include "app/gui/look/SeedPalettes.h"
#include "app/gui/look/ThemedSampleArt.h"
#include "tests/app/gui/views/ViewsTesting.h"

#include <gtest/gtest.h>
#include <QPainter>
#include <QPalette>

using namespace vanto;
using namespace vanto::testing;

namespace {

// The picture of a seed item at the size the seed history renders it.
QImage drawn(const ThemedSampleArt& art, int n, QSizeF size) {
    for (const ClipItem& item : SeedData::items(Date{812345678.0}))
        if (item.id == SeedData::identifier(n)) {
            const QImage image =
                render(size, 1, [&](QPainter& painter) { art.draw(item, painter, QRectF(QPointF(), size)); });
            save(image, QStringLiteral("sample-seed-%1").arg(n));
            return image;
        }
    ADD_FAILURE() << "no seed " << n;
    return {};
}

TEST(ThemedSampleArt, SeedPicturesAreDrawnInTheirPalettes) {
    ensureApplication();
    const ThemedSampleArt art;
    for (const int n : {1, 2, 3, 5, 6, 7}) {
        SCOPED_TRACE(n);
        // The palette's background at the corner.
        EXPECT_EQ(pixelAt(drawn(art, n, {1040, 680}), 1, 1),
                  SeedPalettes::palette(SeedData::identifier(n), Theme(QPalette(), {})).background);
    }
}

TEST(ThemedSampleArt, TheDocumentIsAPageWithItsTitleLine) {
    ensureApplication();
    // A US Letter page, one point one pixel: the palette's background, and its one block colour as the title line.
    const QImage page = drawn(ThemedSampleArt(), 4, {612, 792});
    EXPECT_TRUE(near(pixelAt(page, 5, 5), QColor::fromRgb(0xDCDCE2))) << pixelAt(page, 5, 5).name().toStdString();
    EXPECT_TRUE(near(pixelAt(page, 270, 123), QColor::fromRgb(0x0A84FF)))
        << pixelAt(page, 270, 123).name().toStdString();
}

}  // namespace
