#include "app/base/capture/MediaEnrichment.h"

#include "app/base/capture/Thumbnails.h"
#include "platform/RegularFile.h"
#include "platform/TextRecognizer.h"
#include "platform/VideoProbe.h"

#include <sys/resource.h>
#include <unistd.h>
#include <QFile>
#include <QMetaObject>
#include <QThread>

#include <filesystem>
#include <memory>
#include <optional>

namespace vanto {

namespace {

// Below the classification of large copies and everything interactive. (Qt's thread priorities do not reach
// threads of the normal scheduling class on Linux; a thread's nice value does.)
constexpr int enrichmentNiceness = 10;

void lowerThreadPriority() {
    thread_local bool lowered = false;
    if (lowered) return;
    lowered = true;
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), enrichmentNiceness);
}

}  // namespace

MediaEnrichment::MediaEnrichment(ClipHistory& history, TextRecognizer& recognizer, VideoProbe& videoProbe,
                                 QObject* parent)
    : QObject(parent), m_history(history), m_recognizer(recognizer), m_videoProbe(videoProbe) {
    // Each thread holds a recognition engine of its own; two keep memory in bounds.
    m_pool.setMaxThreadCount(2);
}

MediaEnrichment::~MediaEnrichment() {
    m_pool.waitForDone();
}

void MediaEnrichment::recognizeText(ClipHistory::Blob imageData, const Uuid& id) {
    if (!imageData) return;
    m_pool.start([this, imageData = std::move(imageData), id] {
        lowerThreadPriority();
        std::optional<std::string> text = m_recognizer.recognizeText(*imageData);
        if (!text) return;
        QMetaObject::invokeMethod(
            this, [this, text = std::move(*text), id] { m_history.setLiveText(text, id); }, Qt::QueuedConnection);
    });
}

void MediaEnrichment::describeFile(const URL& url, MediaInfo::Art art, const Uuid& id) {
    m_pool.start([this, path = url.filePath(), art, id] {
        lowerThreadPriority();
        std::optional<Bytes> thumbnail;
        std::optional<double> duration;
        // A pipe or a device would hold the thread forever.
        const std::unique_ptr<QFile> file = path ? RegularFile::open(std::filesystem::path(*path)) : nullptr;
        if (file && art == MediaInfo::Art::video) {
            const VideoProbe::Description description = m_videoProbe.describe(*file);
            thumbnail = Thumbnails::png(description.firstFrame, fileThumbnailSize);
            duration = description.durationSeconds;
        } else if (file && art != MediaInfo::Art::document) {
            thumbnail = Thumbnails::png(*file, fileThumbnailSize);
        }
        QMetaObject::invokeMethod(
            this,
            [this, thumbnail = std::move(thumbnail), duration, id] {
                m_history.updateMedia(id, [&](MediaInfo& media) {
                    if (thumbnail) media.thumbnailPNG = thumbnail;
                    if (duration) media.durationSeconds = duration;
                });
            },
            Qt::QueuedConnection);
    });
}

}  // namespace vanto
