// A system without GStreamer's plugins, which Qt Multimedia's player is built from: a program of its own, since
// GStreamer reads where its plugins are once per process.

#include "app/gui/previews/VideoPlayerView.h"
#include "platform/MediaPlayback.h"
#include "tests/app/gui/previews/PreviewsTesting.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace vanto;
using namespace vanto::testing;

namespace {

class VideoWithoutPlayerTest : public PreviewTest {};

TEST_F(VideoWithoutPlayerTest, APreviewSaysVideosCannotBePlayedHere) {
    // GStreamer without a single plugin.
    const QTemporaryDir plugins;
    qputenv("GST_PLUGIN_SYSTEM_PATH_1_0", plugins.path().toUtf8());
    qputenv("GST_PLUGIN_PATH_1_0", plugins.path().toUtf8());
    qputenv("GST_REGISTRY_1_0", plugins.filePath(QStringLiteral("registry.bin")).toUtf8());

    QFile file(QStringLiteral(VANTO_PREVIEWS_DATA "/ball.webm"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    VideoPlayerView view(VideoInMemory{std::make_shared<const Bytes>(data.begin(), data.end()), "org.webmproject.webm"},
                         Uuid::random());
    view.show();
    QSignalSpy changes(&view, &VideoPlayerView::stateChanged);
    ASSERT_TRUE(view.state() != VideoPlayerView::State::preparing || changes.wait(30'000));
    EXPECT_EQ(view.state(), VideoPlayerView::State::noPlayer);
    EXPECT_EQ(view.accessibleDescription(), "Videos can’t be played on this computer.");
    EXPECT_FALSE(view.player());
    EXPECT_FALSE(view.videoWidget());
    // Nor is a player made on its own, which Qt's player would crash building.
    EXPECT_FALSE(MediaPlayback::make(nullptr));
}

}  // namespace
