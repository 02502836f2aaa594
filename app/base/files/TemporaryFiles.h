#pragma once

#include "core/model/Bytes.h"
#include "core/support/Scheduler.h"

#include <QByteArray>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vanto {

// The application's private folder for files written for pasting (an image pasted as the path of a file). Each
// file is deleted an hour after it was written; the whole folder goes at launch, at quit, when the history is
// cleared and on uninstall.
//
// The folder lives where other users cannot reach it and is never trusted blindly: it must be a real folder (not
// a link) owned by this user, and is made owner-only. Files are 0600, their names cannot leave the folder, and a
// name already in use by other bytes gets a number, so a path handed to one paste never changes content.
// Main thread only.
class TemporaryFiles {
public:
    static constexpr Seconds pastedPathLifetime{3600.0};

    // $XDG_RUNTIME_DIR/vanto; without a runtime folder, vanto-<uid> in $TMPDIR (else /tmp).
    static std::filesystem::path defaultDirectory();

    // `scheduler` runs the expiries and must outlive this object. The folder is made on first use.
    explicit TemporaryFiles(Scheduler& scheduler, std::filesystem::path directory = defaultDirectory());
    ~TemporaryFiles();
    TemporaryFiles(const TemporaryFiles&) = delete;
    TemporaryFiles& operator=(const TemporaryFiles&) = delete;

    const std::filesystem::path& directory() const { return m_directory; }

    // The folder, made if missing; none when it cannot be made or is not safely ours.
    std::optional<std::filesystem::path> preparedDirectory();

    // Writes the bytes to "<name>.<extension of the type>" (png when the type has none) and deletes the file after
    // pastedPathLifetime. Writing the same name and bytes again reuses the file and restarts its lifetime.
    // None when the folder or the file cannot be written.
    std::optional<std::filesystem::path> write(const Bytes& bytes, std::string_view name,
                                               std::string_view typeIdentifier);

    // Cancels every pending expiry and deletes the folder with everything in it; failures are ignored.
    void removeAll();

private:
    struct WrittenFile {
        ScheduledCall expiry;
        QByteArray digest;
    };

    std::string uniqueFileName(int folder, const std::string& base, const std::string& extension,
                               const QByteArray& digest) const;
    void expire(const std::string& fileName);

    Scheduler& m_scheduler;
    std::filesystem::path m_directory;
    // The files written in this run, by file name.
    std::map<std::string, WrittenFile> m_files;
};

}  // namespace vanto
