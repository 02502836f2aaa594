#pragma once

#include "app/base/history/ClipHistory.h"
#include "core/model/MediaInfo.h"
#include "core/model/URL.h"
#include "core/support/Uuid.h"

#include <QObject>
#include <QSize>
#include <QThreadPool>

namespace vanto {

class TextRecognizer;
class VideoProbe;

// Completes media items after they entered the history: the text shown in a copied image, and the thumbnail (and,
// for a video, the duration) of a copied file. The work runs on low-priority threads of its own; results reach
// the item through the history by its id, and are dropped once this object is gone. Every failure is silent: the
// field concerned stays unset. Main thread only.
class MediaEnrichment : public QObject {
    Q_OBJECT

public:
    // The thumbnails of copied files fit 208 by 136 points at scale 2.
    static constexpr QSize fileThumbnailSize{416, 272};

    // All three must outlive the enrichment.
    MediaEnrichment(ClipHistory& history, TextRecognizer& recognizer, VideoProbe& videoProbe,
                    QObject* parent = nullptr);
    // Waits for the work that is running.
    ~MediaEnrichment() override;

    // Sets the item's recognised text when the image shows any.
    void recognizeText(ClipHistory::Blob imageData, const Uuid& id);
    // Updates the item's media with the thumbnail of the file (images and videos; other documents get none) and a
    // video's duration, whichever could be made; the update happens even when neither could.
    void describeFile(const URL& url, MediaInfo::Art art, const Uuid& id);

private:
    ClipHistory& m_history;
    TextRecognizer& m_recognizer;
    VideoProbe& m_videoProbe;
    // Last, so that it is gone (its work finished) before anything the work uses.
    QThreadPool m_pool;
};

}  // namespace vanto
