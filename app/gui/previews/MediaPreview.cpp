/*
 * Chooses one child widget to show a media item and replaces it as loading results arrive. The
 * constructor checks the file once and shows what is possible without loaded data; each later
 * setLoaded call runs the same choice again with the picture and video bytes found. A child of the
 * right kind is kept, and updated if its data can change, while a different kind goes through
 * show(), which swaps the widget and its margins.
 */
#include "app/gui/previews/MediaPreview.h"

#include "app/base/words/Texts.h"
#include "app/gui/look/MediaArt.h"
#include "app/gui/look/SeedPalettes.h"
#include "app/gui/look/ViewEnvironment.h"
#include "app/gui/previews/AnimatedImage.h"
#include "app/gui/previews/FileGroupGrid.h"
#include "app/gui/previews/FilePreview.h"
#include "app/gui/previews/VideoPlayerView.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QPainter>
#include <QVBoxLayout>

namespace vanto {

namespace {

// An URL without a file path gives an empty string, which fileExists() treats as no file.
QString pathOf(const URL& url) {
    const auto path = url.filePath();
    return path ? QFile::decodeName(QByteArray::fromStdString(*path)) : QString();
}

}  // namespace

// The drawn stand-in, filling the content area in the item's palette.
class MediaPreview::Placeholder : public QWidget {
public:
    Placeholder(MediaInfo::Art art, Uuid id, QWidget* parent) : QWidget(parent), m_art(art), m_id(id) {
        // With both directions ignored, the drawing has no preferred size of its own and takes
        // whatever the layout gives it.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const Theme theme = Theme::current();
        QPainter painter(this);
        MediaArt{m_art, SeedPalettes::palette(m_id, theme)}.paint(painter, QRectF(rect()), theme);
    }

private:
    MediaInfo::Art m_art;
    Uuid m_id;
};

// The order decides: a video whose file is gone and whose bytes are not loaded, but which has an
// image, falls through to picture; with the bytes it is a video. A group wins whether or not its
// files exist.
MediaPreview::View MediaPreview::choose(const MediaInfo& media, bool fileExists, bool hasVideoData, bool hasImage) {
    if (media.isGroup()) return View::fileGroup;
    if (media.art == MediaInfo::Art::video && ((media.fileURL && fileExists) || hasVideoData)) return View::video;
    if (media.fileURL && fileExists) return View::file;
    if (hasImage) return View::picture;
    return View::placeholder;
}

// Its conditions match the video case of choose(), so whenever that picks video for the same
// arguments there is a source here. The file comes first even when the bytes are loaded too.
std::optional<VideoSource> MediaPreview::videoSource(const MediaInfo& media, bool fileExists,
                                                     const ClipHistory::Blob& videoData) {
    if (media.art != MediaInfo::Art::video) return std::nullopt;
    if (media.fileURL && fileExists) return VideoFile{pathOf(*media.fileURL)};
    if (videoData) return VideoInMemory{videoData, media.typeIdentifier};
    return std::nullopt;
}

bool MediaPreview::fileExists(const MediaInfo& media) {
    if (!media.fileURL) return false;
    const QString path = pathOf(*media.fileURL);
    if (path.isEmpty()) return false;
    // Only what can be shown without waiting: a pipe or a device named like a video counts as no file.
    const RegularFile::Kind kind = RegularFile::kind(path);
    // A folder can be shown by the file preview, but for video art it would be sent to the player,
    // so it counts as missing there.
    return kind == RegularFile::Kind::regularFile ||
           (kind == RegularFile::Kind::folder && media.art != MediaInfo::Art::video);
}

QString MediaPreview::pictureAccessibleName(const ClipItem& item) {
    if (item.liveText && !item.liveText->empty()) return localizedFormat("Image containing text: %@", {*item.liveText});
    const MediaInfo* media = item.content.asMedia();
    return media ? QString::fromStdString(media->name) : QString();
}

MediaPreview::MediaPreview(const ClipItem& item, QWidget* parent) : QWidget(parent), m_item(item) {
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    // Both the layout and this result must be in place before setLoaded(), which uses them. The
    // file is not checked again, so later calls choose by the same answer.
    m_fileExists = fileExists(*m_item.content.asMedia());
    setLoaded(std::nullopt, nullptr);
}

void MediaPreview::setLoaded(const std::optional<Picture>& image, const ClipHistory::Blob& videoData) {
    const MediaInfo& media = *m_item.content.asMedia();
    const View view = choose(media, m_fileExists, videoData != nullptr, image.has_value());
    switch (view) {
        case View::fileGroup:
            // The grid depends only on the item, which never changes here, so an existing one is
            // left alone. The file preview and the placeholder are kept for the same reason.
            if (m_view != view || !m_content) show(view, new FileGroupGrid(media.allFileURLs(), this), edgeInset);
            break;
        case View::video: {
            VideoSource source = *videoSource(media, m_fileExists, videoData);
            // A player already on show is given the new source instead of being rebuilt.
            if (auto* player = m_view == view ? qobject_cast<VideoPlayerView*>(m_content) : nullptr)
                player->setSource(std::move(source), m_item.id);
            else
                show(view, new VideoPlayerView(std::move(source), m_item.id, this), edgeInset);
            break;
        }
        case View::file:
            if (m_view != view || !m_content)
                show(view, new FilePreview(pathOf(*media.fileURL), m_item.id, this), edgeInset);
            break;
        case View::picture:
            if (auto* shown = m_view == view ? qobject_cast<AnimatedImage*>(m_content) : nullptr) {
                shown->setPicture(*image);
            } else {
                auto* picture = new AnimatedImage(*image, this);
                picture->setAccessibleName(pictureAccessibleName(m_item));
                show(view, picture, pictureInset);
            }
            break;
        case View::placeholder:
            // The view starts out as placeholder with no widget, so comparing views alone would
            // leave the first placeholder uncreated; the null check covers that.
            if (m_view != view || !m_content) show(view, new Placeholder(media.art, m_item.id, this), 0);
            break;
    }
}

void MediaPreview::show(View view, QWidget* content, int inset) {
    // Deleting a widget also takes it out of the layout, so the column holds one child at a time.
    // On the first call the pointer is null and nothing happens.
    delete m_content;
    m_view = view;
    m_content = content;
    auto* column = static_cast<QVBoxLayout*>(layout());
    // Only a picture gets a top margin: 16 on all four sides, against 0 at the top and 12
    // elsewhere for a video.
    column->setContentsMargins(inset, view == View::picture ? inset : 0, inset, inset);
    column->addWidget(content);
}

}  // namespace vanto
