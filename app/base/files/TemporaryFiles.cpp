/*
 * Writes bytes under readable names into one private folder and deletes each file when its
 * lifetime ends. The parent is opened by path, the folder relative to it, and the file calls go
 * through the folder's descriptor, so they act on the very folder that was checked. write() picks
 * a name, fills a temporary file, renames it and records digest and expiry in m_files.
 * uniqueFileName() consults that map to tell a repeated write from a clash, while expire() and
 * removeAll() take entries out again.
 */
#include "app/base/files/TemporaryFiles.h"

#include "core/classify/TypeIdentifiers.h"
#include "core/support/PrivateFolder.h"
#include "core/support/Uuid.h"
#include "core/text/Utf8.h"

#include <QCryptographicHash>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

namespace vanto {

namespace {

// Leaves room for " 99", the extension and the temporary prefix within the 255 bytes of a file name.
constexpr std::size_t maximumBaseBytes = 200;

// Owns one file descriptor and closes it on destruction; a negative value means none. A move
// leaves -1 behind, so the descriptor is closed once, and with no assignment a held one cannot be
// overwritten unclosed.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Descriptor(Descriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor& operator=(Descriptor&&) = delete;

    int get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }

private:
    int m_fd;
};

// The folder `name` inside `parent`, only when it is a real folder (a link at its name is refused) owned by this
// user; its mode is tightened to owner-only when it is looser.
Descriptor openOwnFolder(int parent, const char* name) {
    Descriptor folder(::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder) return folder;
    struct stat info {};
    // Owner and mode are read from the open descriptor, not by name, so they belong to the folder
    // that later calls use.
    if (::fstat(folder.get(), &info) != 0 || info.st_uid != ::geteuid()) return Descriptor();
    // 0077 selects the group and other bits: 0755 leaves 0055 and is tightened to 0700, while 0700
    // leaves 0 and is not touched.
    if ((info.st_mode & 0077) != 0 && ::fchmod(folder.get(), 0700) != 0) return Descriptor();
    return folder;
}

// The folder, made first when `create` is set; invalid when it is missing or not safely ours.
Descriptor openFolder(const std::filesystem::path& directory, bool create) {
    const Descriptor parent(::open(directory.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parent) return Descriptor();
    const std::string name = directory.filename();
    // The result is not needed: an existing folder makes this fail harmlessly, and a folder that
    // could not be made fails to open on the next line.
    if (create) ::mkdirat(parent.get(), name.c_str(), 0700);
    return openOwnFolder(parent.get(), name.c_str());
}

// One write may take only part of the data, so the loop goes on from the bytes already written; a
// call interrupted by a signal is repeated.
bool writeAll(int fd, const Bytes& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t result = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (result < 0 && errno == EINTR) continue;
        if (result <= 0) return false;
        written += static_cast<std::size_t>(result);
    }
    return true;
}

// A file name from a media name: valid UTF-8, no "/" or control characters, no leading dots (so neither "." nor
// ".." nor a hidden file), not too long, never empty.
std::string sanitizedBase(std::string_view name) {
    std::string base;
    for (const char c : Utf8::repaired(name)) {
        const auto byte = static_cast<unsigned char>(c);
        base += (c == '/' || byte < 0x20 || byte == 0x7F) ? '_' : c;
    }
    // Slashes are already replaced, so "../a" has become ".._a" and ends as "_a". A name of only
    // dots and spaces finds no other character, is erased whole and becomes "Image" below.
    base.erase(0, base.find_first_not_of(". "));
    if (base.size() > maximumBaseBytes) {
        // Steps back to the start of a character: if a three-byte character begins at byte 199,
        // the cut moves from 200 to 199 and drops it whole.
        std::size_t cut = maximumBaseBytes;
        while (!Utf8::isBoundary(base, cut)) --cut;
        base.resize(cut);
    }
    return base.empty() ? "Image" : base;
}

// A link counts as itself, so a name held by a dangling link is taken too.
bool exists(int folder, const std::string& name) {
    struct stat info {};
    return ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

}  // namespace

std::filesystem::path TemporaryFiles::defaultDirectory() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') return std::filesystem::path(runtime) / "vanto";
    const char* temporary = std::getenv("TMPDIR");
    const std::filesystem::path base = temporary && temporary[0] == '/' ? temporary : "/tmp";
    // The fallback folder is shared between users, so the user id keeps their folders apart.
    return base / ("vanto-" + std::to_string(::geteuid()));
}

TemporaryFiles::TemporaryFiles(Scheduler& scheduler, std::filesystem::path directory)
    : m_scheduler(scheduler), m_directory(std::move(directory)) {}

TemporaryFiles::~TemporaryFiles() {
    // The pending calls hold a pointer to this object and must not run after it is gone. The files
    // stay on disk.
    for (auto& [name, file] : m_files) file.expiry.cancel();
}

std::optional<std::filesystem::path> TemporaryFiles::preparedDirectory() {
    if (!openFolder(m_directory, true)) return std::nullopt;
    return m_directory;
}

std::optional<std::filesystem::path> TemporaryFiles::write(const Bytes& bytes, std::string_view name,
                                                           std::string_view typeIdentifier) {
    const Descriptor folder = openFolder(m_directory, true);
    if (!folder) return std::nullopt;

    // The digest is kept in place of the bytes, to recognise the same content when it is written
    // again.
    const QByteArray digest = QCryptographicHash::hash(
        QByteArrayView(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())),
        QCryptographicHash::Sha256);
    const std::string extension(TypeIdentifiers::preferredExtension(typeIdentifier).value_or("png"));
    const std::string fileName = uniqueFileName(folder.get(), sanitizedBase(name), extension, digest);

    // Written under a private name and renamed into place, so a reader never sees half a file.
    const std::string partName = ".part-" + Uuid::random().text();
    {
        // O_EXCL refuses a name that already exists. The enclosing block closes the file before it
        // is renamed.
        const Descriptor file(
            ::openat(folder.get(), partName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!file) return std::nullopt;
        if (!writeAll(file.get(), bytes)) {
            ::unlinkat(folder.get(), partName.c_str(), 0);
            return std::nullopt;
        }
    }
    // The rename replaces a file already under that name; uniqueFileName() allows this for one
    // recorded with the same digest.
    if (::renameat(folder.get(), partName.c_str(), folder.get(), fileName.c_str()) != 0) {
        ::unlinkat(folder.get(), partName.c_str(), 0);
        return std::nullopt;
    }

    // A repeated write finds its old entry here, and the old expiry is cancelled first: a file
    // written at 0 s and again at 1800 s goes at 5400 s, not at 3600 s.
    WrittenFile& written = m_files[fileName];
    written.expiry.cancel();
    written.digest = digest;
    written.expiry = m_scheduler.after(pastedPathLifetime, [this, fileName] { expire(fileName); });
    return m_directory / fileName;
}

std::string TemporaryFiles::uniqueFileName(int folder, const std::string& base, const std::string& extension,
                                           const QByteArray& digest) const {
    const auto isFree = [&](const std::string& candidate) {
        const auto written = m_files.find(candidate);
        // For a name written in this run the digest decides. Any other file on disk has unknown
        // content, so its name counts as taken.
        if (written != m_files.end()) return written->second.digest == digest;
        return !exists(folder, candidate);
    };
    std::string candidate = base + "." + extension;
    // With "Image.png" and "Image 2.png" holding other bytes, the result is "Image 3.png".
    for (int number = 2; !isFree(candidate); ++number)
        candidate = base + " " + std::to_string(number) + "." + extension;
    return candidate;
}

void TemporaryFiles::expire(const std::string& fileName) {
    // The folder is not made anew just to delete from it; the entry is dropped even when the file
    // cannot be removed.
    if (const Descriptor folder = openFolder(m_directory, false)) ::unlinkat(folder.get(), fileName.c_str(), 0);
    m_files.erase(fileName);
}

void TemporaryFiles::removeAll() {
    // An expiry left pending could delete a later file that was given the same name.
    for (auto& [name, file] : m_files) file.expiry.cancel();
    m_files.clear();

    const Descriptor parent(::open(m_directory.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parent) return;
    const std::string name = m_directory.filename();
    {
        // The same checks as for writing come before anything is deleted, so a link or another
        // user's folder is left alone. The folder itself is removed last, since only an empty one
        // can be.
        const Descriptor folder = openOwnFolder(parent.get(), name.c_str());
        if (!folder) return;
        PrivateFolder::removeContents(folder.get());
    }
    ::unlinkat(parent.get(), name.c_str(), AT_REMOVEDIR);
}

}  // namespace vanto
