#pragma once

#include "core/model/MediaInfo.h"

#include <QIcon>
#include <QString>

#include <string_view>

namespace vanto {

// The desktop's icons for files and file types, from the icon theme by MIME type. Nothing is cached: whether a
// file exists is checked at every call.
namespace FileIcons {

// The icon of the media's file while it exists, else of its type.
QIcon icon(const MediaInfo& media);
// The icon of the file at the path, by its content and name.
QIcon forFile(const QString& path);
// The icon of a type identifier; a type we do not know is generic data.
QIcon forType(std::string_view typeIdentifier);

}  // namespace FileIcons
}  // namespace vanto
