#include "app/capture/PasteboardMonitor.h"

#include "app/history/ClipHistory.h"
#include "app/settings/AppSettings.h"
#include "core/classify/Classifier.h"
#include "core/model/ClipKind.h"
#include "core/support/Log.h"
#include "platform/ClipboardAccess.h"
#include "platform/Pasteboard.h"

#include <QMetaObject>

namespace vanto {

PasteboardMonitor::PasteboardMonitor(ClipHistory& history, const AppSettings& settings, Services services,
                                     QObject* parent)
    : QObject(parent),
      m_history(history),
      m_settings(settings),
      m_pasteboard(services.pasteboard),
      m_clipboardAccess(services.clipboardAccess),
      m_clock(services.clock),
      m_scheduler(services.scheduler),
      m_reader(services.workspace, settings),
      m_enrichment(history, services.textRecognizer, services.videoProbe),
      m_lastChangeCount(services.pasteboard.changeCount()) {}

PasteboardMonitor::~PasteboardMonitor() {
    m_classificationPool.waitForDone();
    for (Pending& pending : m_classifying) {
        if (pending.done) pending.done(false);
    }
}

void PasteboardMonitor::start() {
    m_polling = RepeatingCall(m_scheduler, interval, [this] { poll(); });
}

void PasteboardMonitor::stop() {
    m_polling.cancel();
}

void PasteboardMonitor::pollNow() {
    poll();
}

void PasteboardMonitor::pollNow(std::function<void()> done) {
    pollNow();
    done();
}

void PasteboardMonitor::ignoreCurrentChange() {
    m_ownChangeCounts.insert(m_pasteboard.changeCount());
}

bool PasteboardMonitor::accessIsDenied() const {
    return m_clipboardAccess.state() == ClipboardAccess::State::denied;
}

void PasteboardMonitor::recordFromService(Pasteboard& pasteboard, std::function<void(bool)> done) {
    std::optional<PasteboardSnapshot> snapshot = m_reader.makeSnapshot(pasteboard);
    if (!snapshot) {
        if (done) done(false);
        return;
    }
    record(std::move(*snapshot), std::move(done));
}

void PasteboardMonitor::poll() {
    const std::int64_t changeCount = m_pasteboard.changeCount();
    if (changeCount == m_lastChangeCount) return;
    if (m_ownChangeCounts.erase(changeCount) > 0) {
        m_lastChangeCount = changeCount;
        return;
    }
    // Once per change, on the first poll that sees it, whatever becomes of the change.
    const bool isRetry = m_emptyChange && m_emptyChange->changeCount == changeCount;
    if (!isRetry && m_onOutsideChange) m_onOutsideChange();
    if (m_history.isPaused() || accessIsDenied()) {
        m_lastChangeCount = changeCount;
        return;
    }
    std::optional<PasteboardSnapshot> snapshot = m_reader.makeSnapshot(m_pasteboard);
    if (!snapshot) {
        // Another application may still be writing: the next polls try again.
        if (!isRetry) {
            m_emptyChange = EmptyChange{changeCount, 1};
            return;
        }
        if (++m_emptyChange->polls < emptyPollLimit) return;
        m_lastChangeCount = changeCount;
        m_emptyChange.reset();
        Log::info(Log::Category::capture) << "Skipped a copy: the clipboard stayed empty";
        return;
    }
    m_lastChangeCount = changeCount;
    m_emptyChange.reset();
    record(std::move(*snapshot), {});
}

void PasteboardMonitor::record(PasteboardSnapshot snapshot, Done done) {
    const CapturePolicy policy = m_settings.capturePolicy();
    const Date now = m_clock.now();
    const bool isLarge = snapshot.string && snapshot.string->size() >= backgroundClassificationBytes;
    if (!isLarge && m_classifying.empty()) {
        const bool recorded = add(Classifier::classify(snapshot, policy, now), snapshot);
        if (done) done(recorded);
        return;
    }
    // In the background, in copy order: results wait in the queue until the copies before them are added.
    const std::uint64_t id = ++m_classificationCount;
    auto shared = std::make_shared<const PasteboardSnapshot>(std::move(snapshot));
    m_classifying.push_back(Pending{id, shared, std::nullopt, std::move(done)});
    m_classificationPool.start([this, shared, policy, now, id] {
        Classification result = Classifier::classify(*shared, policy, now);
        QMetaObject::invokeMethod(
            this, [this, id, result = std::move(result)]() mutable { classified(id, std::move(result)); },
            Qt::QueuedConnection);
    });
}

void PasteboardMonitor::classified(std::uint64_t id, Classification result) {
    for (Pending& pending : m_classifying) {
        if (pending.id == id) pending.result = std::move(result);
    }
    while (!m_classifying.empty() && m_classifying.front().result) {
        Pending pending = std::move(m_classifying.front());
        m_classifying.pop_front();
        const bool recorded = add(std::move(*pending.result), *pending.snapshot);
        if (pending.done) pending.done(recorded);
    }
}

bool PasteboardMonitor::add(Classification classification, const PasteboardSnapshot& snapshot) {
    const Log::Private source{snapshot.sourceBundleID.value_or("unknown app")};
    if (const std::optional<SkipReason> reason = classification.skipReason()) {
        if (*reason != SkipReason::tooLarge) {
            Log::info(Log::Category::capture) << "Skipped a copy from " << source << ": " << SkipReasons::name(*reason);
            return false;
        }
        const bool isImage = !snapshot.string && snapshot.image;
        const std::size_t byteCount =
            isImage ? snapshot.image->data.size() : (snapshot.string ? snapshot.string->size() : 0);
        m_history.addNotSavedPlaceholder(ClipItem::notSavedPlaceholder(isImage, static_cast<std::int64_t>(byteCount),
                                                                       snapshot.sourceAppName, snapshot.sourceBundleID,
                                                                       m_clock.now()));
        Log::info(Log::Category::capture) << "Skipped a copy: too large";
        return false;
    }
    Classification::Capture& capture = *classification.asCapture();
    ClipHistory::Blob blob;
    if (capture.blob) blob = std::make_shared<const Bytes>(std::move(*capture.blob));
    const ClipItem stored = m_history.add(std::move(capture.item), blob);
    Log::info(Log::Category::capture) << "Recorded a copy (" << ClipKinds::rawValue(stored.kind()) << ") from "
                                      << source;
    std::string types;
    for (const std::string& type : snapshot.types) types += (types.empty() ? "" : ", ") + type;
    Log::debug(Log::Category::capture) << "Pasteboard types: " << types;
    enrich(stored, blob);
    return true;
}

void PasteboardMonitor::enrich(const ClipItem& stored, const ClipHistory::Blob& blob) {
    const MediaInfo* media = stored.content.asMedia();
    if (!media) return;
    if (!stored.liveText && blob && media->art != MediaInfo::Art::animatedImage)
        m_enrichment.recognizeText(blob, stored.id);
    if (!media->fileURL) return;
    if (!media->thumbnailPNG) {
        m_enrichment.describeFile(*media->fileURL, media->art, stored.id);
    } else if (media->art == MediaInfo::Art::video) {
        m_enrichment.describeFile(*media->fileURL, MediaInfo::Art::video, stored.id);
    }
}

}  // namespace vanto
