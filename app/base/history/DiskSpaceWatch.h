#pragma once

#include <QObject>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

namespace vanto {

// Whether the history's disk runs low on space: the free space of the volume of the history's folder, read off the
// main thread, or a save that met a full disk, which the warning goes by whatever the free space reads. Main thread
// only.
class DiskSpaceWatch {
public:
    // The free space is handed over on `context`'s thread, which must outlive the watch; `isLowChanged` is told when
    // isLow changes.
    DiskSpaceWatch(QObject& context, std::function<void()> isLowChanged);

    bool isLow() const { return m_isLow; }
    bool lastSaveRanOutOfSpace() const { return m_lastSaveRanOutOfSpace; }
    // The folder whose volume is watched.
    const std::optional<std::filesystem::path>& folder() const { return m_folder; }
    void setFolder(std::optional<std::filesystem::path> folder) { m_folder = std::move(folder); }

    // Reads the free space again.
    void check();
    // A save met a full disk.
    void ranOutOfSpace();
    // The file no longer meets a full disk: the free space alone counts again.
    void outOfSpaceEnded();

private:
    void update(std::optional<std::int64_t> availableBytes);

    QObject& m_context;
    std::function<void()> m_isLowChanged;
    std::optional<std::filesystem::path> m_folder;
    bool m_isLow = false;
    bool m_lastSaveRanOutOfSpace = false;
};

}  // namespace vanto
