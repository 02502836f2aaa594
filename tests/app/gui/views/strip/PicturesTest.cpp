/*
 * Checks how pictures of clipboard items are found, cached and drawn: thumbnails decoded from
 * stored PNG data, placeholder art in palettes, format badges, the stack of cards for several
 * files, and thumbnails loaded from files. Most tests build a MediaInfo from small generated
 * images, render it and compare pixels with a known flat colour. Thumbnails share one process-wide
 * cache, which the fixture empties before each test, while file thumbnails load on the thread pool
 * and report back through a changed signal, so those tests wait before they look.
 */
#include "app/base/files/TemporaryFiles.h"
#include "app/base/history/ClipHistory.h"
#include "app/base/sample/SeedData.h"
#include "app/gui/look/MediaArt.h"
#include "app/gui/look/MediaPalette.h"
#include "app/gui/look/SeedPalettes.h"
#include "app/gui/previews/FileThumbnail.h"
#include "app/gui/views/item/Thumbnail.h"
#include "app/gui/views/item/ThumbnailCache.h"
#include "app/gui/views/strip/MediaBadge.h"
#include "app/gui/views/strip/StackedThumbnail.h"
#include "tests/app/gui/views/ViewsTesting.h"
#include "tests/support/ManualTime.h"

#include <sys/stat.h>

#include <gtest/gtest.h>
#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>

using namespace vanto;
using namespace vanto::testing;

namespace {

// Encodes in memory. PNG is lossless, so a flat colour put in here can be compared exactly after
// it is decoded and drawn.
Bytes pngOf(const QImage& image) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return Bytes(data.begin(), data.end());
}

QImage filled(QSize size, const QColor& color) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// Without PNG data the item has no thumbnail of its own and is drawn as placeholder art of the
// given kind.
MediaInfo picture(MediaInfo::Art art, std::optional<Bytes> png = std::nullopt) {
    return {.name = "Screenshot.png", .art = art, .typeIdentifier = "public.png", .thumbnailPNG = std::move(png)};
}

// Two documents copied together.
MediaInfo fileGroup() {
    // Neither path exists, so no picture can be read for the cards and no load can disturb a test
    // that counts changes.
    return {.name = "a.pdf",
            .art = MediaInfo::Art::document,
            .typeIdentifier = "com.adobe.pdf",
            .fileURL = URL::fileURL("/nonexistent/a.pdf"),
            .moreFileURLs = std::vector{URL::fileURL("/nonexistent/b.pdf")}};
}

class PicturesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureApplication(); }
    // Entries left by an earlier test would upset the counts. Decodes are counted from a value
    // noted at the start of a test, so they do not depend on clearing.
    void SetUp() override { ThumbnailCache::shared().clear(); }

    // Draws the item's thumbnail in a strip-sized frame.
    static QImage drawThumbnail(const MediaInfo& media, const Uuid& id, QSizeF size = {104, 68}) {
        // A new Thumbnail is made for each drawing, so whatever carries over from one to the next
        // comes from the shared cache.
        return render(size, 1, [&](QPainter& p) { Thumbnail{media, id}.paint(p, {{0, 0}, size}, lightTheme()); });
    }

    // Stands in for the clock and is handed to the history and the temporary files, which keep
    // references to it; as a member it outlives the ones a test makes.
    ManualTime time;
    QTemporaryDir temporary;
};

TEST_F(PicturesTest, AThumbnailIsDecodedOncePerItem) {
    const Uuid id = Uuid::random();
    MediaInfo media = picture(MediaInfo::Art::photo, pngOf(filled({64, 40}, Qt::red)));
    ThumbnailCache& cache = ThumbnailCache::shared();
    // The counter runs on across tests, so what matters is the difference from here.
    const int before = cache.decodeCount();

    // The strip and a row draw the same item.
    EXPECT_EQ(pixelAt(drawThumbnail(media, id), 52, 34), QColor(Qt::red));
    // A second frame size must not cost a second decode: the count after both drawings is one
    // higher than before.
    EXPECT_EQ(pixelAt(drawThumbnail(media, id, {22, 16}), 11, 8), QColor(Qt::red));
    EXPECT_EQ(cache.decodeCount(), before + 1);

    // From now on the stored picture is served, whatever the data says.
    media.thumbnailPNG = Bytes{1, 2, 3};
    EXPECT_EQ(pixelAt(drawThumbnail(media, id), 52, 34), QColor(Qt::red));
    EXPECT_EQ(cache.decodeCount(), before + 1);
}

TEST_F(PicturesTest, DataThatDoesNotDecodeShowsThePlaceholderAndIsTriedAgain) {
    const Uuid id = Uuid::random();
    const MediaInfo media = picture(MediaInfo::Art::window, Bytes{'n', 'o', 't', ' ', 'p', 'n', 'g'});
    ThumbnailCache& cache = ThumbnailCache::shared();
    const int before = cache.decodeCount();
    const QImage first = drawThumbnail(media, id);
    const QImage second = drawThumbnail(media, id);
    // Two drawings make two attempts: a failure is not remembered, and nothing is stored under the
    // id that would keep later, good data from showing.
    EXPECT_EQ(cache.decodeCount(), before + 2);
    EXPECT_FALSE(cache.contains(id));
    // The neutral palette's window art, the same both times.
    const QImage art = render({104, 68}, 1, [&](QPainter& p) {
        MediaArt{MediaInfo::Art::window, MediaPalette::neutral(lightTheme())}.paint(p, {0, 0, 104, 68}, lightTheme());
    });
    EXPECT_EQ(first, art);
    EXPECT_EQ(second, art);
}

TEST_F(PicturesTest, ThumbnailScalesToFillAndCrops) {
    // A wide picture: left half blue, right half green; the frame is narrower, so the middle shows.
    QImage wide(200, 50, QImage::Format_ARGB32);
    wide.fill(Qt::blue);
    // The temporary painter is destroyed at the end of this statement, so the image is finished
    // before it is encoded.
    QPainter(&wide).fillRect(100, 0, 100, 50, Qt::green);
    const MediaInfo media = picture(MediaInfo::Art::photo, pngOf(wide));
    // To fill 40 by 40, the 200 by 50 picture is scaled by 40 / 50 = 0.8 to 160 by 40, and the
    // middle 40 columns show. They are source columns 75 to 125, so the change of colour at 100
    // falls at x = 20, between the two points checked. Fitted instead, it would be 40 by 10 and
    // leave the corner clear.
    const QImage drawn = drawThumbnail(media, Uuid::random(), {40, 40});
    EXPECT_EQ(pixelAt(drawn, 10, 20), QColor(Qt::blue));
    EXPECT_EQ(pixelAt(drawn, 30, 20), QColor(Qt::green));
    EXPECT_EQ(pixelAt(drawn, 0, 0).alpha(), 255);
}

TEST_F(PicturesTest, PicturesLeaveTheCacheWithTheirItems) {
    TemporaryFiles temporaryFiles(time, std::filesystem::path(temporary.path().toStdString()) / "tmp");
    // Declared after the temporary files it is given, so it is destroyed before them.
    ClipHistory history(time, time, temporaryFiles);
    ThumbnailCache& cache = ThumbnailCache::shared();
    cache.follow(history);
    std::vector<ClipItem> items;
    for (const QColor color : {Qt::red, Qt::green, Qt::blue}) {
        ClipItem item{.content = ClipContent::media(picture(MediaInfo::Art::photo, pngOf(filled({30, 20}, color)))),
                      .contentKey = "image:" + color.name().toStdString()};
        // The item that add returns is kept, not the one passed in, because its id is the one the
        // history lists and the cache is asked about.
        items.push_back(history.add(item));
        // Drawing is what puts the picture in the cache; adding the item to the history does not
        // count here.
        drawThumbnail(*items.back().content.asMedia(), items.back().id);
    }
    ASSERT_EQ(cache.count(), 3);

    history.remove(items[0].id);
    // Lets queued work run before the cache is looked at, so the check holds whether the cache
    // trims at once or through the event loop.
    QCoreApplication::processEvents();
    EXPECT_FALSE(cache.contains(items[0].id));
    EXPECT_TRUE(cache.contains(items[1].id));
    // Other changes keep what is listed.
    history.moveToTop(items[1].id);
    QCoreApplication::processEvents();
    EXPECT_EQ(cache.count(), 2);

    history.clear();
    QCoreApplication::processEvents();
    EXPECT_EQ(cache.count(), 0);
}

TEST_F(PicturesTest, TheCacheIsBoundedByBytes) {
    // A cache of its own with a small limit, leaving the shared one alone. At four bytes a pixel a
    // 100 by 100 picture takes 40,000 bytes, so five would fit in 204,800 and forty would need 1.6
    // million. The checks ask for a count above 0 and below 40, not for an exact one.
    ThumbnailCache cache(200 * 1024);
    for (int i = 0; i < 40; ++i) cache.picture(Uuid::random(), pngOf(filled({100, 100}, Qt::gray)));
    EXPECT_LE(cache.totalBytes(), 200 * 1024);
    EXPECT_GT(cache.count(), 0);
    EXPECT_LT(cache.count(), 40);
}

TEST_F(PicturesTest, SeedItemsHaveTheirOwnPalettes) {
    // The seed number becomes the last digits of a fixed identifier, which is what the palettes
    // are looked up by.
    EXPECT_EQ(SeedData::identifier(3).text(), "00000000-0000-0000-0000-000000000003");
    const Theme theme = lightTheme();
    const MediaPalette third = SeedPalettes::palette(SeedData::identifier(3), theme);
    EXPECT_EQ(third.window, QColor::fromRgb(0x1E1E20));
    EXPECT_EQ(third.background, QColor::fromRgb(0x2B2F3D));
    EXPECT_EQ(third.blocks.size(), 3u);
    EXPECT_EQ(SeedPalettes::palette(SeedData::identifier(4), theme).blocks, std::vector{QColor::fromRgb(0x0A84FF)});
    // Numbers 0 and 8 lie just outside the range of 1 to 7 that the placeholder test draws, and a
    // random id is no seed at all; all three fall back to the neutral palette.
    for (const Uuid& other : {SeedData::identifier(8), SeedData::identifier(0), Uuid::random()})
        EXPECT_EQ(SeedPalettes::palette(other, theme), MediaPalette::neutral(theme));

    // A seed item without a thumbnail is drawn in its palette.
    const MediaInfo media = picture(MediaInfo::Art::photo);
    // A point near the corner shows the sky of the landscape, which is the palette's background
    // colour.
    EXPECT_EQ(pixelAt(drawThumbnail(media, SeedData::identifier(2)), 2, 2), QColor::fromRgb(0x8FBBE3));
}

TEST_F(PicturesTest, AShortPaletteBorrowsNeutralColoursByPosition) {
    const Theme theme = lightTheme();
    const MediaPalette neutral = MediaPalette::neutral(theme);
    EXPECT_EQ(neutral.blocks.size(), 3u);
    const MediaPalette one{Qt::white, Qt::white, {Qt::red}};
    EXPECT_EQ(one.block(0, theme), QColor(Qt::red));
    // The missing second colour is the neutral palette's second, not its first: a colour is
    // borrowed from the same index.
    EXPECT_EQ(one.block(1, theme), neutral.blocks[1]);
    const MediaPalette none{Qt::white, Qt::white, {}};
    EXPECT_EQ(none.block(0, theme), neutral.blocks[0]);
    // The first neutral colour is the theme's accent, so an empty palette still starts with the
    // accent.
    EXPECT_EQ(none.block(0, theme), theme.accent());
    // The landscape's front hill takes the borrowed colour.
    const QImage image = render({202, 100}, 1, [&](QPainter& p) {
        MediaArt{MediaInfo::Art::photo, {Qt::white, Qt::white, {Qt::red}}}.paint(p, {0, 0, 202, 100}, theme);
    });
    // The palette has red alone. One hill takes it as colour 0; the front hill asks for colour 1,
    // which is missing, and so must not come out red.
    EXPECT_EQ(pixelAt(image, 20, 80), QColor(Qt::red));
    EXPECT_NE(pixelAt(image, 180, 95), QColor(Qt::red));
}

TEST_F(PicturesTest, WindowArtDrawsOneBlockPerColourAndScales) {
    const Theme theme = lightTheme();
    const MediaPalette palette{Qt::white, Qt::white, {Qt::red, Qt::green, Qt::blue}};
    for (const qreal width : {202.0, 404.0}) {
        // Two widths, one twice the other, show that the layout follows the size and is not fixed
        // in pixels.
        const QSizeF size(width, width * 0.6);
        const QImage image = render(size, 1, [&](QPainter& p) {
            MediaArt{MediaInfo::Art::window, palette}.paint(p, {{0, 0}, size}, theme);
        });
        // Window 0.8 W wide from 0.1 W; its body starts after the 1.4 em title bar; blocks follow the text column.
        const qreal em = MediaArt::em(width);
        // From the left: the window's edge, padding of 0.6 em, the text column of 0.176 W, then
        // another 0.6 em. At a width of 202 the edge is at 20.2 and the column 35.55 wide.
        const qreal left = 0.1 * width + 0.6 * em + 0.176 * width + 0.6 * em;
        const qreal right = 0.9 * width - 0.6 * em;
        // Three blocks share what is left after two gaps of 0.5 em. The centre of block i is then
        // i + 0.5 block widths and i gaps from the left.
        const qreal blockWidth = (right - left - 2 * 0.5 * em) / 3;
        // Down past the window's top at 0.14 of the height, the title bar and 0.6 em of padding,
        // then 2 em into the blocks. At 202 by 121.2 the window's top is at 16.97.
        const qreal y = 0.14 * size.height() + 1.4 * em + 0.6 * em + 2 * em;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(pixelAt(image, left + blockWidth * (i + 0.5) + 0.5 * em * i, y), palette.blocks[std::size_t(i)])
                << width << " block " << i;
    }
    // Without block colours the body is the window's colour where the blocks would be.
    const QImage bare = render({202, 121.2}, 1, [&](QPainter& p) {
        // The palette's values are background, window and blocks in that order, so yellow is the
        // window. An empty list draws no blocks at all here, rather than borrowed ones.
        MediaArt{MediaInfo::Art::window, {Qt::white, QColor(Qt::yellow), {}}}.paint(p, {0, 0, 202, 121.2}, theme);
    });
    EXPECT_EQ(pixelAt(bare, 150, 80), QColor(Qt::yellow));
}

TEST_F(PicturesTest, PlaceholderArtForEveryKindOfMedia) {
    const struct {
        MediaInfo::Art art;
        const char* name;
    } arts[] = {{MediaInfo::Art::window, "window"},
                {MediaInfo::Art::photo, "photo"},
                {MediaInfo::Art::animatedImage, "animated"},
                {MediaInfo::Art::video, "video"},
                {MediaInfo::Art::document, "document"}};
    // These drawings are saved for the eye, with no pixel checked. A name is put together from
    // kind, seed and appearance, such as media-art-photo-seed3-dark.
    for (const Theme& theme : {lightTheme(), darkTheme()})
        for (const auto& [art, name] : arts) {
            const QString suffix = theme.isDark() ? "-dark" : "";
            renderAndSave(QString("media-art-%1%2").arg(name, suffix), {136, 88}, [&](QPainter& p) {
                MediaArt{art, MediaPalette::neutral(theme)}.paint(p, {0, 0, 136, 88}, theme);
            });
            for (int seed = 1; seed <= 7; ++seed)
                renderAndSave(QString("media-art-%1-seed%2%3").arg(name).arg(seed).arg(suffix), {104, 68},
                              [&](QPainter& p) {
                                  MediaArt{art, SeedPalettes::palette(SeedData::identifier(seed), theme)}.paint(
                                      p, {0, 0, 104, 68}, theme);
                              });
        }
    // Photos, animated images and videos share the landscape.
    const auto draw = [](MediaInfo::Art art) {
        return render({104, 68}, 1, [&](QPainter& p) {
            MediaArt{art, MediaPalette::neutral(lightTheme())}.paint(p, {0, 0, 104, 68}, lightTheme());
        });
    };
    // Whole images are compared, so the three kinds may not differ even by a small mark; what
    // tells them apart is left to the badge.
    EXPECT_EQ(draw(MediaInfo::Art::photo), draw(MediaInfo::Art::video));
    EXPECT_EQ(draw(MediaInfo::Art::photo), draw(MediaInfo::Art::animatedImage));
    // The dark appearance dims the art.
    const QImage light = render({104, 68}, 1, [&](QPainter& p) {
        MediaArt{MediaInfo::Art::photo, {Qt::white, Qt::white, {Qt::red, Qt::red}}}.paint(p, {0, 0, 104, 68},
                                                                                          lightTheme());
    });
    const QImage dark = render({104, 68}, 1, [&](QPainter& p) {
        MediaArt{MediaInfo::Art::photo, {Qt::white, Qt::white, {Qt::red, Qt::red}}}.paint(p, {0, 0, 104, 68},
                                                                                          darkTheme());
    });
    EXPECT_EQ(pixelAt(light, 2, 2), QColor(Qt::white));
    // White comes out at about 240 of 255, some 6 percent darker, although both drawings use the
    // same palette.
    EXPECT_TRUE(near(pixelAt(dark, 2, 2), QColor(240, 240, 240), 1));
}

TEST_F(PicturesTest, FormatNames) {
    // The type decides first and the extension is asked when the type names no format: photo.JPEG
    // is PNG with public.png but JPG with public.image. The jpeg spelling is shortened to JPG
    // either way.
    const struct {
        const char* name;
        const char* type;
        std::optional<QString> format;
    } cases[] = {
        {"photo.jpeg", "public.jpeg", "JPG"},
        {"photo.JPEG", "public.png", "PNG"},
        {"scan.tiff", "public.tiff", "TIFF"},
        {"Screenshot", "public.png", "PNG"},
        {"clip", "com.compuserve.gif", "GIF"},
        // A name whose last dot is no extension names no format; the type does.
        {"Image 2026-12-15 at 6.40.06 AM", "public.png", "PNG"},
        {"Image 2026-12-15 at 6.40.06 AM", "public.image", std::nullopt},
        // A generic type leaves a real extension to name it.
        {"photo.JPEG", "public.image", "JPG"},
        {"clip", "public.image", std::nullopt},
        {"clip", "org.example.unknown", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MediaBadge::formatName({.name = c.name, .typeIdentifier = c.type}), c.format) << c.name;
}

TEST_F(PicturesTest, BadgeChoice) {
    using Content = MediaBadge::Content;
    // The first file has no URL here, yet the badge says 3: the count is the item itself plus its
    // two further files.
    const auto group = [](MediaInfo::Art art) {
        return MediaInfo{.name = "a", .art = art, .moreFileURLs = std::vector{URL::fileURL("/b"), URL::fileURL("/c")}};
    };
    // The group comes before the kind of art, so a group of videos shows the stack and not the
    // play symbol. Groups have a badge whether selected or not, while an image's format appears on
    // selection. A length of 59.2 seconds is rounded up to 60 and reads 1:00; rounding to the
    // nearest second would give 0:59.
    const struct {
        MediaInfo media;
        bool selected;
        std::optional<Content> content;
    } cases[] = {
        {group(MediaInfo::Art::document), false, Content{"square.stack.fill", "3", "3 files"}},
        {group(MediaInfo::Art::video), true, Content{"square.stack.fill", "3", "3 files"}},
        {{.art = MediaInfo::Art::video}, false, Content{"play.fill", "", "Video"}},
        {{.art = MediaInfo::Art::video, .durationSeconds = 59.2}, false, Content{"play.fill", "1:00", "Video"}},
        {{.art = MediaInfo::Art::animatedImage}, false, std::nullopt},
        {{.art = MediaInfo::Art::animatedImage}, true, Content{"", "GIF", "Animated image"}},
        {{.name = "a.jpeg", .art = MediaInfo::Art::photo}, false, std::nullopt},
        {{.name = "a.jpeg", .art = MediaInfo::Art::photo}, true, Content{"", "JPG", "JPG image"}},
        {{.name = "shot", .art = MediaInfo::Art::window, .typeIdentifier = "public.png"},
         true,
         Content{"", "PNG", "PNG image"}},
        {{.name = "shot", .art = MediaInfo::Art::window, .typeIdentifier = "nothing.known"}, true, std::nullopt},
        {{.name = "a.pdf", .art = MediaInfo::Art::document}, true, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MediaBadge::content(c.media, c.selected), c.content) << c.media.name;
        const MediaBadge badge{c.media, c.selected};
        // An empty size hint is how a badge says it has nothing to show, and it must agree with
        // the missing content.
        EXPECT_EQ(badge.sizeHint().isEmpty(), !c.content.has_value());
    }
    int index = 0;
    for (const auto& c : cases) {
        const MediaBadge badge{c.media, c.selected};
        // Skipped before the index moves on, so the saved pictures are numbered without gaps:
        // seven of the eleven cases have a badge, giving 0 to 6.
        if (badge.sizeHint().isEmpty()) continue;
        renderAndSave(
            QString("media-badge-%1").arg(index++), badge.sizeHint() + QSizeF(4, 4),
            [&](QPainter& p) {
                badge.paint(p, {2, 2}, lightTheme());
            },
            Qt::white);
    }
}

TEST_F(PicturesTest, StackPlacementsAndTheSpring) {
    using Card = StackedThumbnail::Card;
    using Placement = StackedThumbnail::Placement;
    // The argument is how far the stack is raised: 0 is the pile at rest and 1 the fan. Here both
    // ends are pinned for each of the three cards.
    EXPECT_EQ(StackedThumbnail::placement(Card::back1, 0), (Placement{0.94, 0, {5, -5}}));
    EXPECT_EQ(StackedThumbnail::placement(Card::back0, 0), (Placement{0.97, 0, {1, -1}}));
    EXPECT_EQ(StackedThumbnail::placement(Card::front, 0), (Placement{1, 0, {-5, 5}}));
    EXPECT_EQ(StackedThumbnail::placement(Card::back1, 1), (Placement{0.74, 9, {16, -3}}));
    EXPECT_EQ(StackedThumbnail::placement(Card::back0, 1), (Placement{0.74, -10, {-16, -3}}));
    EXPECT_EQ(StackedThumbnail::placement(Card::front, 1), (Placement{0.78, -2, {0, 4}}));
    // A card is 10 smaller than the frame each way, the room taken up by resting offsets that
    // reach 5 to either side.
    EXPECT_EQ(StackedThumbnail::cardSize({104, 68}), QSizeF(94, 58));

    EXPECT_DOUBLE_EQ(StackedThumbnail::spring(0), 0);
    // The curve has to end on exactly 1 in spite of its overshoot, or the cards would jump when
    // the animation stops.
    EXPECT_DOUBLE_EQ(StackedThumbnail::spring(1), 1);
    qreal highest = 0;
    // Sampled at 101 points. For a damping ratio of 0.75 the usual formula, exp(-0.75π / √(1 -
    // 0.75²)), gives an overshoot of about 0.028, so the peak should be near 1.03.
    for (int step = 0; step <= 100; ++step) highest = std::max(highest, StackedThumbnail::spring(step / 100.0));
    // A damping of 0.75 overshoots by a few percent.
    EXPECT_GT(highest, 1.01);
    EXPECT_LT(highest, 1.05);
}

TEST_F(PicturesTest, RaisingSpringsUnlessMotionIsReduced) {
    StackedThumbnail stack(fileGroup(), Uuid::random());
    QSignalSpy changed(&stack, &StackedThumbnail::changed);
    // The second argument says that motion is reduced: the stack goes straight to its end
    // position, the animation stays stopped and a single change is reported.
    stack.setRaised(true, true);
    EXPECT_EQ(stack.raise(), 1);
    EXPECT_EQ(stack.animation().state(), QAbstractAnimation::Stopped);
    EXPECT_EQ(changed.count(), 1);
    stack.setRaised(false, true);
    EXPECT_EQ(stack.raise(), 0);

    stack.setRaised(true, false);
    EXPECT_EQ(stack.animation().state(), QAbstractAnimation::Running);
    // Setting the animation's time by hand puts it at a known point without waiting for the clock.
    // A quarter of the way in, the stack must be well on its way but not yet at its height.
    stack.animation().setCurrentTime(StackedThumbnail::springMs / 4);
    EXPECT_GT(stack.raise(), 0.3);
    EXPECT_LT(stack.raise(), 1.0);
    stack.animation().setCurrentTime(StackedThumbnail::springMs);
    EXPECT_EQ(stack.raise(), 1);
}

TEST_F(PicturesTest, StacksAtRestAndRaised) {
    // Two real image files for the back cards; their thumbnails load on the thread pool.
    const QString first = temporary.filePath("first.png"), second = temporary.filePath("second.png");
    // One picture lies wide and one stands tall, in different colours, so the two back cards can
    // be told apart and both shapes are cropped.
    filled({300, 200}, QColor(0xE0, 0x60, 0x30)).save(first);
    filled({200, 300}, QColor(0x30, 0x90, 0xE0)).save(second);
    MediaInfo media{.name = "first.png",
                    .art = MediaInfo::Art::photo,
                    .typeIdentifier = "public.png",
                    .fileURL = URL::fileURL(first.toStdString()),
                    .thumbnailPNG = pngOf(filled({64, 48}, QColor(0x40, 0xB0, 0x60))),
                    .moreFileURLs = std::vector{URL::fileURL(second.toStdString())}};
    StackedThumbnail stack(media, Uuid::random());
    // Created straight after the stack, before the event loop runs again, to catch the reports of
    // both loads.
    QSignalSpy changed(&stack, &StackedThumbnail::changed);
    ASSERT_TRUE(changed.wait(5000));
    // Both reports may arrive during the first wait. Waiting again without this check would then
    // sit out the full five seconds for a signal that has already come, and fail.
    if (changed.count() < 2) {
        ASSERT_TRUE(changed.wait(5000));
    }
    for (const bool raised : {false, true}) {
        // Reduced motion is asked for so that the drawing shows the final position and not a
        // moment within the spring.
        stack.setRaised(raised, true);
        for (const Theme& theme : {lightTheme(), darkTheme()})
            renderAndSave(
                QString("stack-%1%2").arg(raised ? "raised" : "rest", theme.isDark() ? "-dark" : ""), {104, 68},
                [&](QPainter& p) {
                    stack.paint(p, {0, 0, 104, 68}, theme);
                },
                theme.solidBackground());
    }
}

TEST_F(PicturesTest, FileThumbnailsComeFromTheDesktopCacheElseTheImage) {
    const QSize box = FileThumbnail::requestSize * FileThumbnail::requestScale;
    EXPECT_EQ(box, QSize(416, 304));

    // An image file is read scaled down to the box.
    const QString image = temporary.filePath("wide.png");
    filled({1000, 500}, Qt::red).save(image);
    const auto read = FileThumbnail::load(image, box);
    ASSERT_TRUE(read);
    // The smaller ratio wins: 416 / 1000 = 0.416 against 304 / 500 = 0.608, so the picture becomes
    // 416 by 208 and keeps its shape.
    EXPECT_EQ(read->size(), QSize(416, 208));

    // A document has a thumbnail only in the desktop's cache, and only while it describes the file as it is.
    const QString document = temporary.filePath("notes.txt");
    QFile file(document);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("notes");
    file.close();
    // Must come before the cache file is written: it shows that a text file yields nothing by
    // itself, so the later success is due to the cache.
    EXPECT_FALSE(FileThumbnail::load(document, box));
    const QString uri = QString::fromStdString(URL::fileURL(document.toStdString()).text());
    // The desktop's thumbnail cache names a file after the MD5 of the document's URI. The URI has
    // to be spelled exactly as the loader spells it, so it is built with the same URL type.
    const QString cached = FileThumbnail::cacheFolder() + "/large/" +
                           QCryptographicHash::hash(uri.toUtf8(), QCryptographicHash::Md5).toHex() + ".png";
    // The folder may not exist yet, and saving an image does not create it.
    QDir().mkpath(QFileInfo(cached).absolutePath());
    const auto writeCache = [&](qint64 mtime) {
        QImage thumbnail = filled({256, 192}, Qt::cyan);
        thumbnail.setText("Thumb::URI", uri);
        // The cache entry records the document's modification time in whole seconds, which is what
        // decides whether it is still current.
        thumbnail.setText("Thumb::MTime", QString::number(mtime));
        ASSERT_TRUE(thumbnail.save(cached, "PNG"));
    };
    const qint64 mtime = QFileInfo(document).lastModified().toSecsSinceEpoch();
    writeCache(mtime);
    const auto fromCache = FileThumbnail::load(document, box);
    ASSERT_TRUE(fromCache);
    EXPECT_EQ(fromCache->pixelColor(10, 10), QColor(Qt::cyan));
    // Overwrites the same entry with a time one minute too early, as if the document had been
    // changed since. The picture is still there but must no longer be used.
    writeCache(mtime - 60);
    EXPECT_FALSE(FileThumbnail::load(document, box));

    // Nothing but regular files is read: a pipe would block.
    const QString pipe = temporary.filePath("pipe.png");
    // The name ends in .png so that the extension cannot be the reason for the refusal. Opening a
    // pipe to read waits until someone writes to it, which would hold up a pool thread for good.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_FALSE(FileThumbnail::load(pipe, box));
    EXPECT_FALSE(FileThumbnail::load(temporary.filePath("gone.png"), box));
}

TEST_F(PicturesTest, FileThumbnailShowsTheIconUntilItsPictureArrives) {
    const QString pdf = temporary.filePath("Launch-plan.pdf");
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4\n");
    file.close();
    FileThumbnail document(URL::fileURL(pdf.toStdString()));
    // First the load finishes on its thread, then its result is delivered here. Only after both
    // steps does an empty image mean that there is no picture, and not that it is still on its
    // way.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_TRUE(document.image().isNull());
    const QImage icon = renderAndSave("file-thumbnail-icon", {104, 76}, [&](QPainter& p) {
        document.paint(p, {0, 0, 104, 76}, lightTheme());
    });
    // The fixture's red PDF icon, inset by 10 and fitted as a square.
    EXPECT_EQ(pixelAt(icon, 52, 38), QColor(0xD0, 0x30, 0x30));
    EXPECT_EQ(pixelAt(icon, 5, 38).alpha(), 0);
    EXPECT_EQ(pixelAt(icon, 52, 5).alpha(), 0);

    const QString png = temporary.filePath("photo.png");
    filled({400, 300}, Qt::blue).save(png);
    FileThumbnail photo(URL::fileURL(png.toStdString()));
    QSignalSpy changed(&photo, &FileThumbnail::changed);
    // This file can be read as an image, so a change is reported once the picture has replaced the
    // icon.
    ASSERT_TRUE(changed.wait(5000));
    const QImage drawn = renderAndSave("file-thumbnail-image", {104, 76}, [&](QPainter& p) {
        photo.paint(p, {0, 0, 104, 76}, lightTheme());
    });
    EXPECT_EQ(pixelAt(drawn, 52, 38), QColor(Qt::blue));
    // Fitted, not filled: the picture is 76 high and 101 wide, so the sides stay clear.
    EXPECT_EQ(pixelAt(drawn, 0.5, 38).alpha(), 0);
}

}  // namespace
