// The media views and the loading of an item's stored bytes from a real history with a store.

#include "app/gui/previews/AnimatedImage.h"
#include "app/gui/previews/FileGroupGrid.h"
#include "app/gui/previews/FilePreview.h"
#include "app/gui/previews/FileThumbnail.h"
#include "app/gui/previews/MediaPreview.h"
#include "app/gui/previews/TextPreview.h"
#include "tests/app/gui/previews/PreviewsTesting.h"
#include "tests/support/NamedPipe.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QLabel>
#include <QSignalSpy>

using namespace vanto;
using namespace vanto::testing;

namespace {

// Each call makes a fresh random key, so one item's stored bytes are not taken for another's, even
// where two items are otherwise alike. An item has no stored bytes until the test calls
// storeInFile() for it.
ClipItem pictureItem(MediaInfo::Art art, std::string type, std::optional<Bytes> thumbnail = std::nullopt) {
    return {
        .content = ClipContent::media(
            {.name = "Shot.png", .art = art, .typeIdentifier = std::move(type), .thumbnailPNG = std::move(thumbnail)}),
        .contentKey = "image:" + Uuid::random().text()};
}

MediaPreview& mediaOf(QuickLookView& view) {
    auto* media = qobject_cast<MediaPreview*>(view.contentView());
    EXPECT_TRUE(media);
    return *media;
}

// For pictures of one plain colour, sampled well away from the edges: in an 8 × 8 picture this is
// pixel (4, 4).
QColor centreOf(const QImage& image) {
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// A GIF of two frames, red then blue. Qt writes no GIFs, so this one is spelled out: 1 × 1 pixel, a two-colour
// table, two frames of 10 ms, looping.
Bytes twoFrameGif() {
    const unsigned char gif[] = {'G', 'I',  'F',  '8',  '9',  'a',  1,    0,    1,    0,    0x80, 0,   0,   0xFF, 0,
                                 0,   0,    0,    0xFF, 0x21, 0xFF, 0x0B, 'N',  'E',  'T',  'S',  'C', 'A', 'P',  'E',
                                 '2', '.',  '0',  3,    1,    0,    0,    0,    0x21, 0xF9, 4,    0,   1,   0,    0,
                                 0,   0x2C, 0,    0,    0,    0,    1,    0,    1,    0,    0,    2,   2,   0x44, 0x01,
                                 0,   0x21, 0xF9, 4,    0,    1,    0,    0,    0,    0x2C, 0,    0,   0,   0,    1,
                                 0,   1,    0,    0,    2,    2,    0x4C, 0x01, 0,    0x3B};
    return Bytes(std::begin(gif), std::end(gif));
}

class MediaTest : public PreviewTest {};

// Walks down the sources one at a time. Stored bytes and thumbnail differ in both size and colour
// (40 × 30 red against 8 × 8 blue), so each check can tell which of the two was used.
TEST_F(MediaTest, ACopiedPictureComesFromTheStoreElseItsThumbnailElseThePlaceholder) {
    const ClipItem stored = pictureItem(MediaInfo::Art::photo, "public.png", pngOf({8, 8}, Qt::blue));
    storeInFile(stored, pngOf({40, 30}, Qt::red));
    QuickLookView full({.item = stored, .history = &history()});
    // The spy has to be attached before settle() runs, or the signal of the finished load would be
    // missed.
    QSignalSpy loaded(&full, &QuickLookView::loaded);
    // Until the bytes arrive, the placeholder.
    EXPECT_EQ(mediaOf(full).shownView(), MediaPreview::View::placeholder);
    settle();
    EXPECT_EQ(loaded.count(), 1);
    // An assertion, not an expectation, because the next line dereferences the picture.
    ASSERT_TRUE(full.image());
    EXPECT_EQ(full.image()->image.size(), QSize(40, 30));
    EXPECT_EQ(mediaOf(full).shownView(), MediaPreview::View::picture);
    saveCard(full, "preview-picture");

    // No stored bytes: the thumbnail.
    const ClipItem thumbnailOnly = pictureItem(MediaInfo::Art::photo, "public.png", pngOf({8, 8}, Qt::blue));
    QuickLookView thumbnail({.item = thumbnailOnly, .history = &history()});
    settle();
    ASSERT_TRUE(thumbnail.image());
    // Blue can only be the thumbnail here, as nothing was stored under this item's key.
    EXPECT_EQ(centreOf(thumbnail.image()->image), QColor(Qt::blue));

    // Neither: the drawn placeholder.
    QuickLookView none({.item = pictureItem(MediaInfo::Art::window, "public.png"), .history = &history()});
    settle();
    EXPECT_FALSE(none.image());
    EXPECT_EQ(mediaOf(none).shownView(), MediaPreview::View::placeholder);
    saveCard(none, "preview-placeholder");

    // Bytes that are no picture: the placeholder, not the thumbnail.
    const ClipItem broken = pictureItem(MediaInfo::Art::photo, "public.png", pngOf({8, 8}, Qt::blue));
    // Four letters that decode as no image. The thumbnail stands in for bytes that are absent, not
    // for bytes that are present but unreadable, so this item has a thumbnail to prove that it is
    // passed over.
    storeInFile(broken, Bytes{'n', 'o', 'p', 'e'});
    QuickLookView brokenView({.item = broken, .history = &history()});
    settle();
    EXPECT_FALSE(brokenView.image());
    EXPECT_EQ(mediaOf(brokenView).shownView(), MediaPreview::View::placeholder);
}

TEST_F(MediaTest, AVideoThatIsNoMovieIsShownAsAPicture) {
    // A sample video's stored bytes are a picture of it, not a movie.
    const ClipItem sample = pictureItem(MediaInfo::Art::video, "public.png");
    storeInFile(sample, pngOf({32, 18}, Qt::green));
    QuickLookView view({.item = sample, .history = &history()});
    settle();
    // The item still says video, yet the stored PNG decides: no movie data is kept and the bytes
    // go down the picture path instead.
    EXPECT_FALSE(view.videoData());
    ASSERT_TRUE(view.image());
    EXPECT_EQ(mediaOf(view).shownView(), MediaPreview::View::picture);
}

TEST_F(MediaTest, ALoadThatEndsAfterTheItemChangedIsDropped) {
    const ClipItem first = pictureItem(MediaInfo::Art::photo, "public.png");
    storeInFile(first, pngOf({40, 30}, Qt::red));
    const ClipItem second{.content = ClipContent::text({.plain = "next"})};
    QuickLookView view({.item = first, .history = &history()});
    QSignalSpy loaded(&view, &QuickLookView::loaded);
    // The inputs change before settle(), so the first item's load has not been delivered yet when
    // the second item takes its place.
    view.setInputs({.item = second, .history = &history()});
    settle();
    // Zero covers both items: the first one's load is dropped without a signal, and the text item
    // announces none of its own.
    EXPECT_EQ(loaded.count(), 0);
    EXPECT_FALSE(view.image());

    // The first item's picture, once loaded, is never shown for the next one.
    view.setInputs({.item = first, .history = &history()});
    settle();
    ASSERT_TRUE(view.image());
    // Another picture item with a new key and nothing stored. There is deliberately no settle()
    // before the checks: the old picture must be gone as soon as setInputs() returns, not when the
    // next load ends.
    view.setInputs({.item = pictureItem(MediaInfo::Art::photo, "public.png"), .history = &history()});
    EXPECT_FALSE(view.image());
    EXPECT_EQ(mediaOf(view).shownView(), MediaPreview::View::placeholder);

    // A view removed while its bytes are read: nothing arrives anywhere.
    auto gone = std::make_unique<QuickLookView>(QuickLookView::Inputs{.item = first, .history = &history()});
    // Destroyed with its load still outstanding. The settle() that follows gives a late result the
    // chance to arrive, and the test passes if that touches nothing of the dead view.
    gone.reset();
    settle();
}

TEST_F(MediaTest, AnAnimatedPicturePlays) {
    const ClipItem item = pictureItem(MediaInfo::Art::animatedImage, "com.compuserve.gif");
    storeInFile(item, twoFrameGif());
    QuickLookView view({.item = item, .history = &history()});
    settle();
    ASSERT_TRUE(view.image());
    EXPECT_TRUE(view.image()->isAnimated);
    // The cast checks the class as well: an animated picture gets a widget of its own inside the
    // media view.
    auto* picture = qobject_cast<AnimatedImage*>(mediaOf(view).contentView());
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->isPlaying());
    EXPECT_EQ(picture->accessibleName(), "Shot.png");
}

TEST_F(MediaTest, AGroupOfThirteenShowsTwelveTilesAndTheRest) {
    QTemporaryDir files;
    std::vector<URL> urls;
    // Thirteen is one more than the grid's twelve tiles, the smallest group that needs the label
    // for the rest.
    for (int i = 0; i < 13; ++i) {
        const QString path = files.filePath(QStringLiteral("Report %1 with a rather long name.txt").arg(i + 1));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("text");
        urls.push_back(URL::fileURL(path.toStdString()));
    }
    // A picture among them shows its own thumbnail.
    const QString photo = files.filePath(QStringLiteral("photo.png"));
    QImage red(60, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(photo));
    // Replaces the second text file in the list, so the count stays at thirteen and the picture
    // lands on tile index 1.
    urls[1] = URL::fileURL(photo.toStdString());
    MediaInfo media{.name = "Report 1.txt", .art = MediaInfo::Art::document, .typeIdentifier = "public.plain-text"};
    media.fileURL = urls.front();
    // The first file goes in fileURL and the other twelve here; the group is the two together.
    media.moreFileURLs = std::vector<URL>(urls.begin() + 1, urls.end());
    QuickLookView view({.item = {.content = ClipContent::media(media)}});
    auto* grid = qobject_cast<FileGroupGrid*>(mediaOf(view).contentView());
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->tiles().size(), 12u);
    ASSERT_TRUE(grid->moreLabel());
    EXPECT_EQ(static_cast<QLabel*>(grid->moreLabel())->text(), "and 1 more");
    const QImage card = saveCard(view, "preview-group-13");
    // The second tile shows the picture's thumbnail, fitted into its 104 × 76 frame.
    QWidget* tile = grid->tiles()[1];
    // Half of 104 × 76 is (52, 38). A 60 × 40 picture fitted into that frame is about 104 × 69, so
    // the middle is covered by red whatever margin is left above and below. mapTo() turns the
    // point into the coordinates of the saved card.
    const QPoint middle = tile->mapTo(&view, QPoint(52, 38));
    EXPECT_EQ(pixelAt(card, middle.x(), middle.y()), QColor(Qt::red));

    // Drops the last file, which leaves 1 + 11 = 12: all fit in tiles and there must be no label.
    media.moreFileURLs = std::vector<URL>(urls.begin() + 1, urls.end() - 1);
    QuickLookView twelve({.item = {.content = ClipContent::media(media)}});
    EXPECT_FALSE(qobject_cast<FileGroupGrid*>(mediaOf(twelve).contentView())->moreLabel());
}

TEST_F(MediaTest, FilesOnDiskByTheirType) {
    QTemporaryDir files;
    const QString notes = files.filePath("notes.txt");
    {
        // The inner scope closes the file, so its text is on disk before a view reads it.
        QFile file(notes);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Milk\r\nEggs\n");
    }
    const QString archive = files.filePath("bundle.zip");
    {
        QFile file(archive);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 4 + 2000 = 2004 bytes, which the view is expected to round to "2 KB" below.
        file.write(QByteArray("PK\x03\x04", 4) + QByteArray(2000, '\0'));
    }
    // Both items get the same type identifier and are given the same art, so the different kinds
    // expected below must come from the file itself or its name.
    const auto itemFor = [](const QString& path, MediaInfo::Art art) {
        return ClipItem{.content = ClipContent::media({.name = QFileInfo(path).fileName().toStdString(),
                                                       .art = art,
                                                       .typeIdentifier = "public.data",
                                                       .fileURL = URL::fileURL(path.toStdString())})};
    };

    QuickLookView text({.item = itemFor(notes, MediaInfo::Art::document)});
    auto* file = qobject_cast<FilePreview*>(mediaOf(text).contentView());
    ASSERT_TRUE(file);
    // Checked before settle(): the kind is known as soon as the view is built, while the text is
    // looked at only after settling.
    EXPECT_EQ(file->shownKind(), FilePreview::Kind::text);
    settle();
    auto* shown = qobject_cast<TextPreview*>(file->contentView());
    ASSERT_TRUE(shown);
    // The file's first line ends in \r\n and its second in \n; the preview shows both as \n.
    EXPECT_EQ(shown->shownText().text, "Milk\nEggs\n");
    saveCard(text, "preview-file-text");

    QuickLookView other({.item = itemFor(archive, MediaInfo::Art::document)});
    settle();
    auto* otherFile = qobject_cast<FilePreview*>(mediaOf(other).contentView());
    ASSERT_TRUE(otherFile);
    EXPECT_EQ(otherFile->shownKind(), FilePreview::Kind::other);
    // Labels without text are left out, so the comparison holds just what a reader sees: name,
    // then size.
    QStringList texts;
    for (QLabel* label : otherFile->findChildren<QLabel*>())
        if (!label->text().isEmpty()) texts << label->text();
    EXPECT_EQ(texts, (QStringList{"bundle.zip", "2 KB"}));
    saveCard(other, "preview-file-other");

    // The same item once its file is gone: the drawn placeholder.
    QFile::remove(archive);
    // A new view is built after the removal, and it shows the placeholder without any settle().
    QuickLookView gone({.item = itemFor(archive, MediaInfo::Art::document)});
    EXPECT_EQ(mediaOf(gone).shownView(), MediaPreview::View::placeholder);
}

TEST_F(MediaTest, PipesNamedLikeFilesAreNoFilesToShowAndNothingWaitsOnThem) {
    QTemporaryDir files;
    // The names suggest a picture, a text and an animation, so each kind of reader is tempted to
    // open the pipe.
    for (const char* name : {"photo.png", "notes.txt", "clip.gif"}) {
        SCOPED_TRACE(name);
        NamedPipe pipe(files.filePath(name).toStdString());
        const QString path = QString::fromStdString(pipe.path().string());
        // Opening a pipe for reading blocks until someone opens it for writing. After five seconds
        // waiting readers are let go, so a mistake ends in a failed check instead of a test that
        // hangs.
        pipe.releaseReadersAfter(std::chrono::seconds(5));
        QuickLookView view(
            {.item = ClipItem{.content = ClipContent::media({.name = name,
                                                             .art = MediaInfo::Art::document,
                                                             .typeIdentifier = "public.data",
                                                             .fileURL = URL::fileURL(pipe.path().string())})}});
        settle();
        EXPECT_EQ(mediaOf(view).shownView(), MediaPreview::View::placeholder);
        // Readers handed the name all the same find no picture in it.
        EXPECT_FALSE(Picture::decodeFile(path));
        EXPECT_FALSE(FileThumbnail::load(path, FileThumbnail::requestSize));
        // Comes last in the round, so that it covers the view as well as the two direct readers
        // above.
        EXPECT_FALSE(pipe.stopReleasing()) << "something waited on the pipe";
    }
}

}  // namespace
