/*
 * Turns a volume's free space and the outcome of the last save into one low-space flag, and calls
 * back only when that flag flips. A check reads the volume on a pool thread and brings the result
 * back to the context's thread, where update() decides. Without a folder it decides at once, with
 * no reading.
 */
#include "app/base/history/DiskSpaceWatch.h"

#include "core/store/StorageSpace.h"
#include "core/support/Log.h"

#include <QFutureWatcher>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <sys/statvfs.h>

namespace vanto {

namespace {

// Free bytes of the folder's volume for an ordinary user; none when it cannot be read.
std::optional<std::int64_t> availableBytes(const std::filesystem::path& folder) {
    struct statvfs info {};
    if (::statvfs(folder.c_str(), &info) != 0) return std::nullopt;
    // Widened before multiplying: 1000 blocks of 4096 bytes give 4096000.
    return static_cast<std::int64_t>(info.f_bavail) * static_cast<std::int64_t>(info.f_frsize);
}

}  // namespace

DiskSpaceWatch::DiskSpaceWatch(QObject& context, std::function<void()> isLowChanged)
    : m_context(context), m_isLowChanged(std::move(isLowChanged)) {}

void DiskSpaceWatch::check() {
    if (!m_folder) {
        update(std::nullopt);
        return;
    }
    auto* watcher = new QFutureWatcher<std::optional<std::int64_t>>(&m_context);
    // Connected before the future is set, so that the finish cannot be missed.
    QObject::connect(watcher, &QFutureWatcherBase::finished, &m_context, [this, watcher] {
        update(watcher->result());
        watcher->deleteLater();
    });
    // The worker gets its own copy of the path, as m_folder may change meanwhile.
    watcher->setFuture(
        QtConcurrent::run(QThreadPool::globalInstance(), [folder = *m_folder] { return availableBytes(folder); }));
}

void DiskSpaceWatch::ranOutOfSpace() {
    m_lastSaveRanOutOfSpace = true;
    check();
}

void DiskSpaceWatch::outOfSpaceEnded() {
    if (!m_lastSaveRanOutOfSpace) return;
    m_lastSaveRanOutOfSpace = false;
    check();
}

void DiskSpaceWatch::update(std::optional<std::int64_t> available) {
    const bool low = StorageSpace::isLow(available, m_lastSaveRanOutOfSpace);
    // The flag is stored before the callback, which may read isLow().
    if (low == m_isLow) return;
    m_isLow = low;
    if (low) Log::info(Log::Category::store) << "Disk space is low";
    m_isLowChanged();
}

}  // namespace vanto
