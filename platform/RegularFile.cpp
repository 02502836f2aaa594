#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vanto::RegularFile {

namespace {

std::filesystem::path native(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// A file opened on a descriptor has no name of its own; this one keeps the name it was opened by.
class NamedFile : public QFile {
public:
    explicit NamedFile(QString name) : m_name(std::move(name)) {}
    QString fileName() const override { return m_name; }

private:
    QString m_name;
};

Kind kindOf(const struct stat& info) {
    if (S_ISREG(info.st_mode)) return Kind::regularFile;
    if (S_ISDIR(info.st_mode)) return Kind::folder;
    return Kind::other;
}

}  // namespace

Kind kind(const std::filesystem::path& path) {
    // A path descriptor opens nothing: a pipe's writer is not woken, a device is not touched.
    const int fd = ::open(path.c_str(), O_PATH | O_CLOEXEC);
    if (fd < 0) return Kind::missing;
    struct stat info {};
    const Kind found = ::fstat(fd, &info) == 0 ? kindOf(info) : Kind::missing;
    ::close(fd);
    return found;
}

Kind kind(const QString& path) {
    return kind(native(path));
}

bool canBeHandedOn(const std::filesystem::path& path) {
    const Kind found = kind(path);
    return found == Kind::regularFile || found == Kind::folder;
}

std::unique_ptr<QFile> open(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info {};
    // Reads block again once the file is known to be a regular one.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || ::fcntl(fd, F_SETFL, O_RDONLY) != 0) {
        ::close(fd);
        return nullptr;
    }
    auto file = std::make_unique<NamedFile>(QFile::decodeName(QByteArray::fromStdString(path.string())));
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return nullptr;
    }
    return file;
}

std::unique_ptr<QFile> open(const QString& path) {
    return open(native(path));
}

}  // namespace vanto::RegularFile
