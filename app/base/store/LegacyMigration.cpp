#include "app/base/store/LegacyMigration.h"

#include "app/base/store/DataFolder.h"
#include "core/store/KeychainKey.h"
#include "core/support/Log.h"
#include "platform/Defaults.h"

#include <QGuiApplication>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <string>
#include <system_error>

namespace vanto::LegacyMigration {

namespace {

constexpr std::string_view ownIdentifier = "app.vanto.Vanto";
constexpr const char* databaseFileName = "History.sqlite";

std::string lastError() {
    return std::error_code(errno, std::generic_category()).message();
}

bool isTrue(const Defaults& defaults, const char* key) {
    const std::optional<DefaultsValue> value = defaults.value(key);
    const bool* flag = value ? std::get_if<bool>(&value->value) : nullptr;
    return flag && *flag;
}

// Linux keeps no per-application grants of the kind the earlier edition held, so there is nothing to remove and
// nothing to log; the flag still records that this first run has dealt with them.
void removeEarlierPermissions(Defaults& defaults) {
    if (isTrue(defaults, removedPermissionsKey)) return;
    defaults.set(removedPermissionsKey, DefaultsValue{true});
}

void copySettings(Defaults& defaults) {
    const std::optional<DefaultsDictionary> earlier = defaults.domain(std::string(oldBundleID))->entries();
    if (!earlier) return;
    for (const auto& [key, value] : *earlier) {
        if (defaults.value(key)) continue;
        try {
            defaults.set(key, value);
        } catch (const std::exception& error) {
            Log::error(Log::Category::app) << "Copying the setting " << key << " failed: " << error.what();
        }
    }
    Log::info(Log::Category::app) << "Copied settings from the earlier Tamberlin app";
}

// The earlier history is waiting to be moved: no data folder of Vanto's yet (not even a link), and a database in
// the earlier folder.
bool isWaiting(const std::filesystem::path& oldFolder, const std::filesystem::path& newFolder) {
    std::error_code error;
    if (std::filesystem::symlink_status(newFolder, error).type() != std::filesystem::file_type::not_found) return false;
    return std::filesystem::exists(oldFolder / databaseFileName, error);
}

void copyKey(Keyring& keyring, std::string_view service, bool mayPrompt) {
    try {
        if (KeychainKey::copyIfMissing(keyring, oldBundleID, service, mayPrompt))
            Log::info(Log::Category::app) << "Copied the history key from the earlier Tamberlin app";
    } catch (const KeychainError& error) {
        // A keyring out of reach is reported by the caller, which tries again once it changes.
        if (KeyringStatus::isOutOfReach(error.status())) throw;
        Log::error(Log::Category::app) << "Copying the history key failed: " << error.what();
    }
}

bool hasEarlierKey(Keyring& keyring, std::string_view service, bool mayPrompt) {
    const std::optional<Bytes> earlier = keyring.load(oldBundleID, KeychainKey::historyAccount, mayPrompt);
    const std::optional<Bytes> own = keyring.load(service, KeychainKey::historyAccount, mayPrompt);
    return earlier && own && *earlier == *own;
}

// Sets the mode of the entry `name` in the open folder when it is a regular file of this user's; links are not
// followed.
void restrictFile(int folder, const char* name, mode_t mode) {
    const int fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()) (void)::fchmod(fd, mode);
    ::close(fd);
}

void restrictMovedFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && info.st_uid == ::geteuid()) (void)::fchmod(fd, 0700);
    for (const char* name : {"History.sqlite", "History.sqlite-wal", "History.sqlite-shm"})
        restrictFile(fd, name, 0600);
    ::close(fd);
}

// Renames the folder itself (a link in its place is refused) without ever replacing what may have appeared at
// the new place.
std::optional<std::string> moveFolder(const std::filesystem::path& oldFolder, const std::filesystem::path& newFolder) {
    struct stat info {};
    if (::lstat(oldFolder.c_str(), &info) != 0) return lastError();
    if (S_ISLNK(info.st_mode)) return "the earlier folder is a link";
    if (!S_ISDIR(info.st_mode)) return "the earlier folder is not a folder";
    if (info.st_uid != ::geteuid()) return "the earlier folder belongs to another user";
    if (::renameat2(AT_FDCWD, oldFolder.c_str(), AT_FDCWD, newFolder.c_str(), RENAME_NOREPLACE) != 0)
        return lastError();
    return std::nullopt;
}

}  // namespace

std::filesystem::path oldDataDirectory() {
    return DataFolder::path(DataFolder::tamberlin);
}

std::optional<std::filesystem::path> run(std::string_view identifierInUse, Defaults& defaults) {
    if (identifierInUse != ownIdentifier) return std::nullopt;
    // Quitting the earlier edition has no counterpart: it never ran on this system, and no process is signalled.
    removeEarlierPermissions(defaults);
    // Once copied, the settings are never read again; the flag is not written again either (each write of the
    // defaults is a synchronised file write on the way to the first window).
    if (!isTrue(defaults, migratedKey)) {
        copySettings(defaults);
        defaults.set(migratedKey, DefaultsValue{true});
    }
    return oldDataDirectory();
}

std::optional<std::filesystem::path> run(Defaults& defaults) {
    return run(QGuiApplication::desktopFileName().toStdString(), defaults);
}

void takeOverHistory(Keyring& keyring, std::string_view service, const std::filesystem::path& oldFolder,
                     const std::filesystem::path& newFolder, bool mayPrompt) {
    // The key first: the folder moves only once the key that reads it is Vanto's.
    const bool isHistoryWaiting = isWaiting(oldFolder, newFolder);
    try {
        copyKey(keyring, service, mayPrompt);
        if (!isHistoryWaiting) return;
        if (!hasEarlierKey(keyring, service, mayPrompt)) {
            Log::error(Log::Category::app)
                << "History of the earlier Tamberlin app left in place: Vanto's history key does not read it";
            return;
        }
    } catch (const KeychainError& error) {
        if (isHistoryWaiting)
            Log::error(Log::Category::app)
                << "History of the earlier Tamberlin app left in place for now: " << error.what();
        if (KeyringStatus::isOutOfReach(error.status())) throw;
        return;
    }
    if (const std::optional<std::string> failure = moveFolder(oldFolder, newFolder)) {
        Log::error(Log::Category::app) << "Moving history from the earlier Tamberlin app failed: " << *failure;
        return;
    }
    restrictMovedFolder(newFolder);
    Log::info(Log::Category::app) << "Moved history from the earlier Tamberlin app";
}

void removeLeftovers(Keyring& keyring, const Defaults& defaults) {
    (void)DataFolder::remove(oldDataDirectory(), DataFolder::tamberlin);
    try {
        KeychainKey::remove(keyring, oldBundleID, KeychainKey::historyAccount, false);
    } catch (const KeychainError&) {
        // Left for the user, as the other leftovers would be.
    }
    defaults.domain(std::string(oldBundleID))->removeDomain();
}

}  // namespace vanto::LegacyMigration
