#pragma once

#include <QFile>
#include <QString>

#include <filesystem>
#include <memory>

namespace vanto {

// Files whose names come from outside (the files a copy names, the settings file) may be anything: a named pipe or
// a device behind a name like "clip.webm" blocks its reader for ever. Everything that reads such a file opens it
// here, without blocking, and checks what it opened on the descriptor itself, so that the file read is the file
// checked. Any thread.
namespace RegularFile {

// What a name points at (links followed), looked at without opening anything for reading.
enum class Kind { missing, regularFile, folder, other };

Kind kind(const std::filesystem::path& path);
Kind kind(const QString& path);

// A regular file or a folder: what may be handed on to another application (opened, revealed, dragged).
bool canBeHandedOn(const std::filesystem::path& path);

// The regular file at the path, open for reading (and closed with the object); none for anything else, and when
// it cannot be opened. Its fileName() is the path, so that readers can take a format from the extension.
std::unique_ptr<QFile> open(const std::filesystem::path& path);
std::unique_ptr<QFile> open(const QString& path);

}  // namespace RegularFile
}  // namespace vanto
