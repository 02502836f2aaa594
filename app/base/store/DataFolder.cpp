/*
 * Builds the path of a named folder in the user's data folder, and deletes such a folder only when
 * the caller's path matches the one built here.
 */
#include "app/base/store/DataFolder.h"

#include "core/support/PrivateFolder.h"

#include <QFile>
#include <QStandardPaths>

namespace vanto::DataFolder {

std::filesystem::path path(std::string_view name) {
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return std::filesystem::path(QFile::encodeName(dataHome).toStdString()) / name;
}

std::error_code remove(const std::filesystem::path& folder, std::string_view name) {
    const std::filesystem::path expected = path(name);
    // The comparison is on text, without resolving links: "/d/./vanto" matches "/d/vanto", but
    // "/d/vanto/" does not.
    if (folder.empty() || !folder.is_absolute() || !expected.is_absolute() ||
        folder.lexically_normal() != expected.lexically_normal())
        return std::make_error_code(std::errc::operation_not_permitted);
    return PrivateFolder::removeTree(expected.lexically_normal());
}

}  // namespace vanto::DataFolder
