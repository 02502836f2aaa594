// Videos play through the media player and GStreamer: from memory through the loader, and in the preview.

#include "app/previews/MediaPreview.h"
#include "app/previews/MemoryVideoLoader.h"
#include "app/previews/VideoPlayerView.h"
#include "tests/app/previews/PreviewsTesting.h"
#include "tests/support/NamedPipe.h"

#include <QFile>
#include <QMediaPlayer>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVideoWidget>

using namespace vanto;
using namespace vanto::testing;

namespace {

constexpr int playbackDeadline = 30'000;
const std::string webm = "org.webmproject.webm";

// One second of VP8 in WebM (tests/data/previews/README.md).
ClipHistory::Blob fixture() {
    QFile file(QStringLiteral(VANTO_PREVIEWS_DATA "/ball.webm"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    return std::make_shared<const Bytes>(data.begin(), data.end());
}

// Waits until the player has played to the end; false on an error or when it takes too long.
bool playsToTheEnd(QMediaPlayer& player) {
    QSignalSpy errors(&player, &QMediaPlayer::errorOccurred);
    QSignalSpy statuses(&player, &QMediaPlayer::mediaStatusChanged);
    while (player.mediaStatus() != QMediaPlayer::EndOfMedia) {
        if (!errors.isEmpty()) {
            ADD_FAILURE() << "player error: " << errors.front().at(1).toString().toStdString();
            return false;
        }
        if (!statuses.wait(playbackDeadline)) return false;
    }
    return errors.isEmpty();
}

bool startsPlaying(QMediaPlayer& player) {
    QSignalSpy positions(&player, &QMediaPlayer::positionChanged);
    while (player.position() == 0)
        if (!positions.wait(playbackDeadline)) return false;
    return true;
}

class VideoPlaybackTest : public PreviewTest {};

TEST_F(VideoPlaybackTest, AVideoInMemoryPlaysToItsEnd) {
    const ClipHistory::Blob bytes = fixture();
    MemoryVideoLoader loader(bytes, webm);
    QVideoWidget video;
    video.resize(192, 128);
    video.show();
    QMediaPlayer player;
    player.setVideoOutput(&video);
    player.setSourceDevice(&loader, loader.url());
    player.play();
    EXPECT_TRUE(playsToTheEnd(player));
    EXPECT_NEAR(double(player.duration()), 1000, 100);
}

TEST_F(VideoPlaybackTest, ThePreviewPlaysAStoredVideoFromMemory) {
    const ClipItem item{
        .content = ClipContent::media(
            {.name = "ball.webm", .art = MediaInfo::Art::video, .typeIdentifier = webm, .byteCount = 7029}),
        .contentKey = "video:ball"};
    storeInFile(item, *fixture());
    QuickLookView view({.item = item, .history = &history()});
    view.show();
    QSignalSpy loaded(&view, &QuickLookView::loaded);
    settle();
    ASSERT_EQ(loaded.count(), 1);
    ASSERT_TRUE(view.videoData());
    auto* media = qobject_cast<MediaPreview*>(view.contentView());
    ASSERT_TRUE(media);
    auto* player = qobject_cast<VideoPlayerView*>(media->contentView());
    ASSERT_TRUE(player);
    // The loader reads the history's bytes themselves.
    ASSERT_TRUE(player->loader());
    EXPECT_EQ(player->loader()->data().get(), view.videoData().get());
    ASSERT_TRUE(startsPlaying(*player->player()));
    player->player()->pause();
    // A look at the playing card, as the display shows it.
    save(view.screen()->grabWindow(view.winId()).toImage(), QStringLiteral("preview-video"));
    player->player()->play();
    EXPECT_TRUE(playsToTheEnd(*player->player()));
}

TEST_F(VideoPlaybackTest, AVideoFilePlaysFromTheFileAsItWasOpened) {
    VideoPlayerView view(VideoFile{QStringLiteral(VANTO_PREVIEWS_DATA "/ball.webm")}, Uuid::random());
    view.resize(320, 240);
    view.show();
    // The player reads the checked file, never its name.
    ASSERT_TRUE(view.player()->sourceDevice());
    EXPECT_TRUE(playsToTheEnd(*view.player()));
}

TEST_F(VideoPlaybackTest, APipeNamedLikeAVideoIsShownAsNoFileWithoutWaitingOnIt) {
    QTemporaryDir folder;
    NamedPipe pipe(folder.filePath(QStringLiteral("clip.webm")).toStdString());
    const ClipItem item{.content = ClipContent::media({.name = "clip.webm",
                                                       .art = MediaInfo::Art::video,
                                                       .typeIdentifier = webm,
                                                       .fileURL = URL::fileURL(pipe.path().string())}),
                        .contentKey = "file:" + pipe.path().string()};
    pipe.releaseReadersAfter(std::chrono::seconds(5));
    QuickLookView view({.item = item, .history = &history()});
    view.show();
    settle();
    EXPECT_FALSE(pipe.stopReleasing()) << "the preview waited on the pipe";
    auto* media = qobject_cast<MediaPreview*>(view.contentView());
    ASSERT_TRUE(media);
    EXPECT_EQ(media->shownView(), MediaPreview::View::placeholder);

    // Swapped in after the preview looked: the player is handed nothing.
    pipe.releaseReadersAfter(std::chrono::seconds(5));
    VideoPlayerView player(VideoFile{QString::fromStdString(pipe.path().string())}, Uuid::random());
    settle();
    EXPECT_FALSE(pipe.stopReleasing()) << "the player waited on the pipe";
    EXPECT_FALSE(player.player()->sourceDevice());
}

TEST_F(VideoPlaybackTest, OnlyAnotherItemRestartsThePlayer) {
    const ClipHistory::Blob bytes = fixture();
    const Uuid first = Uuid::random();
    auto view = std::make_unique<VideoPlayerView>(VideoInMemory{bytes, webm}, first);
    view->resize(320, 240);
    view->show();
    QPointer<QMediaPlayer> player = view->player();
    QPointer<MemoryVideoLoader> loader = view->loader();
    ASSERT_TRUE(startsPlaying(*player));

    // The same item, even from another source: it keeps playing where it is.
    view->setSource(VideoFile{QStringLiteral(VANTO_PREVIEWS_DATA "/ball.webm")}, first);
    EXPECT_EQ(view->player(), player);
    EXPECT_EQ(view->loader(), loader);
    EXPECT_EQ(player->playbackState(), QMediaPlayer::PlayingState);

    // Another item: the old player and loader go, the new video starts from its beginning.
    view->setSource(VideoInMemory{bytes, webm}, Uuid::random());
    EXPECT_FALSE(player);
    EXPECT_FALSE(loader);
    player = view->player();
    loader = view->loader();
    ASSERT_TRUE(player && loader);
    EXPECT_LT(player->position(), 200);
    EXPECT_TRUE(playsToTheEnd(*player));

    // Removing the view stops playback and releases the loader.
    view.reset();
    EXPECT_FALSE(player);
    EXPECT_FALSE(loader);
}

}  // namespace
