// The real media services behind enrichment: Tesseract and libav, on files like the ones users copy.

#include "tests/app/base/capture/CaptureTesting.h"
#include "tests/app/base/capture/VideoFixture.h"

#include "app/base/capture/MediaEnrichment.h"
#include "platform/fake/FakeTextRecognizer.h"
#include "platform/linux/LibavVideoProbe.h"
#include "platform/linux/SharedLibrary.h"
#include "platform/linux/TesseractTextRecognizer.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <thread>

using namespace vanto;
using namespace vanto::testing;

namespace {

Bytes fixture(const char* name) {
    QFile file(QStringLiteral(VANTO_TEST_DATA "/") + name);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray data = file.readAll();
    return Bytes(data.begin(), data.end());
}

const std::string threeLines = "Quarterly report draft\nRevenue grew by twelve percent\nShip the release on Friday";

class MediaTest : public CaptureTest {};

// The media libraries are loaded when first needed: one that is missing, or lacks a function, turns its feature off.
TEST(SharedLibraryTest, AMissingLibraryOrFunctionLeavesItUnusableAndSaysWhy) {
    SharedLibrary absent("libvanto-absent", 1);
    const char* (*function)() = nullptr;
    absent.resolve(function, "zlibVersion");
    EXPECT_FALSE(absent.isUsable());
    EXPECT_EQ(function, nullptr);
    EXPECT_NE(absent.problem().find("libvanto-absent.so.1"), std::string::npos) << absent.problem();

    SharedLibrary zlib("libz", 1);
    zlib.resolve(function, "zlibVersion");
    ASSERT_TRUE(zlib.isUsable()) << zlib.problem();
    EXPECT_FALSE(std::string(function()).empty());
    void (*missing)() = nullptr;
    zlib.resolve(missing, "vantoAbsentFunction");
    EXPECT_EQ(missing, nullptr);
    EXPECT_FALSE(zlib.isUsable());
    EXPECT_EQ(zlib.problem(), "libz.so.1 has no vantoAbsentFunction");
}

TEST_F(MediaTest, RecognisesTheLinesOfRenderedText) {
    TesseractTextRecognizer recognizer;
    EXPECT_EQ(recognizer.recognizeText(fixture("three-lines.png")), threeLines);
    // A second thread has an engine of its own.
    std::optional<std::string> fromThread;
    std::thread([&] { fromThread = recognizer.recognizeText(fixture("three-lines.png")); }).join();
    EXPECT_EQ(fromThread, threeLines);
}

TEST_F(MediaTest, FindsNoTextWhereThereIsNone) {
    QImage photo(300, 200, QImage::Format_RGB32);
    QPainter painter(&photo);
    QLinearGradient gradient(0, 0, 300, 200);
    gradient.setColorAt(0, Qt::darkBlue);
    gradient.setColorAt(1, Qt::yellow);
    painter.fillRect(photo.rect(), gradient);
    painter.setBrush(Qt::red);
    painter.drawEllipse(QPoint(150, 100), 60, 40);
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "PNG");
    TesseractTextRecognizer recognizer;
    EXPECT_EQ(recognizer.recognizeText(Bytes(png.begin(), png.end())), std::nullopt);
    EXPECT_EQ(recognizer.recognizeText(bytesOf("not an image")), std::nullopt);
}

TEST_F(MediaTest, ReadsTheLengthAndFirstFrameOfVideos) {
    const std::string path = folder.filePath("clip.mp4").toStdString();
    ASSERT_TRUE(writeTestVideo(path, 64, 48, 10, 5));
    LibavVideoProbe probe;
    QFile clip(QString::fromStdString(path));
    ASSERT_TRUE(clip.open(QIODevice::ReadOnly));
    const VideoProbe::Description video = probe.describe(clip);
    ASSERT_TRUE(video.durationSeconds);
    EXPECT_NEAR(*video.durationSeconds, 2.0, 0.05);
    ASSERT_FALSE(video.firstFrame.isNull());
    EXPECT_EQ(video.firstFrame.size(), QSize(64, 48));
    // The first frame is the darkest grey (luma 64 of 255).
    EXPECT_NEAR(qGray(video.firstFrame.pixel(32, 24)), 55, 12);

    const std::string notVideo = folder.filePath("notes.mp4").toStdString();
    QFile file(QString::fromStdString(notVideo));
    file.open(QIODevice::WriteOnly);
    file.write("plain words, not a video");
    file.close();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const VideoProbe::Description nothing = probe.describe(file);
    EXPECT_FALSE(nothing.durationSeconds);
    EXPECT_TRUE(nothing.firstFrame.isNull());
}

TEST_F(MediaTest, EnrichmentFillsInTheItemsThroughTheHistory) {
    // Enrichment runs at idle priority, which a loaded machine may leave without time for a whole recognition: the
    // picture is read here beforehand, and enrichment's recognizer answers those very bytes with it.
    const auto picture = std::make_shared<const Bytes>(fixture("three-lines.png"));
    FakeTextRecognizer recognizer;
    recognizer.setText(*picture, TesseractTextRecognizer().recognizeText(*picture));
    LibavVideoProbe realProbe;
    MediaEnrichment enrichment(*history, recognizer, realProbe);

    const std::string path = folder.filePath("clip.mp4").toStdString();
    ASSERT_TRUE(writeTestVideo(path, 64, 48, 10, 5));
    const ClipItem video =
        history->add(ClipItem{.content = ClipContent::media(
                                  {.name = "clip.mp4", .art = MediaInfo::Art::video, .fileURL = URL::fileURL(path)}),
                              .contentKey = "file:" + path});
    const ClipItem image = history->add(ClipItem{
        .content = ClipContent::media({.name = "Image", .art = MediaInfo::Art::photo}), .contentKey = "image:x"});
    const ClipItem gone = history->add(ClipItem{
        .content = ClipContent::media({.name = "Image", .art = MediaInfo::Art::photo}), .contentKey = "image:y"});
    history->remove(gone.id);

    enrichment.describeFile(URL::fileURL(path), MediaInfo::Art::video, video.id);
    enrichment.recognizeText(picture, image.id);
    enrichment.recognizeText(picture, gone.id);
    ASSERT_TRUE(waitFor([&] {
        const auto described = history->item(video.id);
        const auto recognised = history->item(image.id);
        return described && described->content.asMedia()->durationSeconds && recognised && recognised->liveText;
    }));
    const MediaInfo media = *history->item(video.id)->content.asMedia();
    EXPECT_NEAR(*media.durationSeconds, 2.0, 0.05);
    ASSERT_TRUE(media.thumbnailPNG);
    QImage thumbnail;
    thumbnail.loadFromData(media.thumbnailPNG->data(), int(media.thumbnailPNG->size()));
    EXPECT_EQ(thumbnail.size(), QSize(64, 48));
    EXPECT_EQ(history->item(image.id)->liveText, threeLines);
    EXPECT_FALSE(history->item(gone.id));
}

// What the product keeps: enrichment never competes with the user's own work.
TEST_F(MediaTest, EnrichmentRunsAtIdlePriority) {
    class NicenessProbe : public TextRecognizer {
    public:
        std::optional<std::string> recognizeText(const Bytes&) override {
            niceness = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
            return std::nullopt;
        }
        std::atomic<int> niceness = -100;
    } probe;
    LibavVideoProbe realProbe;
    MediaEnrichment enrichment(*history, probe, realProbe);
    enrichment.recognizeText(std::make_shared<const Bytes>(fixture("three-lines.png")), Uuid::random());
    ASSERT_TRUE(waitFor([&] { return probe.niceness != -100; }));
    EXPECT_GE(probe.niceness, 10);
}

}  // namespace
