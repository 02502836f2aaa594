#pragma once

#include "platform/linux/DesktopEntry.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vanto {

// One .desktop file, read within bounds: any file in an applications folder is read, and one of a gigabyte, or a
// line of a hundred megabytes, must cost no more than a small one. Safe on any thread.
namespace DesktopEntryFile {

// Larger files are not read: real entries, translations and all, stay far below it.
constexpr std::size_t sizeLimit = 1 << 20;
// Longer lines are left out (the key they set stays unset): the longest real ones, lists of types, are a few KB.
constexpr std::size_t lineLimit = 64 * 1024;

// The application the file at `path` describes, as `id`; none when it describes none (another type, Hidden), cannot
// be read, or is not a regular file within sizeLimit. Never waits on a named pipe or a device.
std::optional<DesktopEntry> read(const std::string& path, const std::string& id);
// The application the text of a .desktop file describes, as `id`: its [Desktop Entry] group, which comes first.
std::optional<DesktopEntry> parse(std::string_view text, const std::string& id);

}  // namespace DesktopEntryFile
}  // namespace vanto
