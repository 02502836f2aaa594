#pragma once

#include "app/gui/previews/Picture.h"
#include "app/gui/previews/VideoSource.h"
#include "core/model/ClipItem.h"

#include <QString>
#include <QWidget>

#include <optional>

namespace vanto {

// A media item at a large size: a group of files as a grid, a video playing (from its file, else from its stored
// bytes), an existing file as a file preview, a copied picture, else the drawn placeholder. The preview hands it
// what its loading step found. Main thread only.
class MediaPreview : public QWidget {
    Q_OBJECT

public:
    enum class View { fileGroup, video, file, picture, placeholder };

    // Inset from the left, right and bottom edges (grid, video, file); a picture is inset on all sides.
    static constexpr int edgeInset = 12;
    static constexpr int pictureInset = 16;

    // The view the media gets, the first that applies, in the order above.
    static View choose(const MediaInfo& media, bool fileExists, bool hasVideoData, bool hasImage);
    // For video art: the file while it exists, else the stored bytes when they were loaded; none otherwise.
    static std::optional<VideoSource> videoSource(const MediaInfo& media, bool fileExists,
                                                  const ClipHistory::Blob& videoData);
    // A regular file is at the media's file path, or a folder unless the media is a video: a pipe or a device is
    // no file to show.
    static bool fileExists(const MediaInfo& media);
    // "Image containing text: …" for a picture with recognised text, else the media's name.
    static QString pictureAccessibleName(const ClipItem& item);

    // `item` must hold media.
    explicit MediaPreview(const ClipItem& item, QWidget* parent = nullptr);

    // What the loading step has found so far.
    void setLoaded(const std::optional<Picture>& image, const ClipHistory::Blob& videoData);

    View shownView() const { return m_view; }
    QWidget* contentView() const { return m_content; }

private:
    class Placeholder;

    void show(View view, QWidget* content, int inset);

    ClipItem m_item;
    bool m_fileExists = false;
    View m_view = View::placeholder;
    QWidget* m_content = nullptr;
};

}  // namespace vanto
