#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace vanto {

class Defaults;
class Keyring;

// Brings over what the earlier edition of Vanto (the Tamberlin app) kept: its history with its key, and its
// settings. Linux never ran that edition, so there is no process of it to quit and no permission of it to reset.
//
// run() does the one-time steps at the very start, before anything of the application exists. The history and
// its key are taken over by the store opening, right before it reads the key (takeOverHistory): that runs off the
// main thread, where the keyring may take its time, and again after a keyring that was locked or absent at start
// unlocks, so that the earlier history is never stranded next to a newly made key.
namespace LegacyMigration {

// The earlier edition's identifier: its keyring service and its defaults domain.
inline constexpr std::string_view oldBundleID = "app.tamberlin.Tamberlin";
// Flags in the application's defaults: the permission reset has run; the settings have been copied.
inline constexpr const char* removedPermissionsKey = "removedTamberlinPermissions";
inline constexpr const char* migratedKey = "migratedFromTamberlin";

// $XDG_DATA_HOME/tamberlin, where the earlier edition kept History.sqlite.
std::filesystem::path oldDataDirectory();

// The one-time steps, for the identifier this build runs under and its defaults: nothing under any identifier
// but Vanto's own. Answers the earlier edition's data folder, which the store opening may take over, or none.
std::optional<std::filesystem::path> run(std::string_view identifierInUse, Defaults& defaults);
// The same for this process: its desktop file name and `defaults`, its own domain.
std::optional<std::filesystem::path> run(Defaults& defaults);

// Copies the earlier edition's key to `service` when that has none, then moves `oldFolder` to `newFolder` when
// `newFolder` does not exist, `oldFolder` holds History.sqlite, and the key of `service` is the earlier one (a
// database under another key could never be read). The moved folder is made 0700 and its database files 0600.
// Failures are logged; a keyring out of reach (locked, dismissed, absent) throws its KeychainError, which leaves
// the folder where it is until the next try.
void takeOverHistory(Keyring& keyring, std::string_view service, const std::filesystem::path& oldFolder,
                     const std::filesystem::path& newFolder, bool mayPrompt);

// Deletes the earlier edition's data folder, its key (without a prompt) and its defaults domain, each whether or
// not the others could be deleted. `defaults` leads to the earlier domain.
void removeLeftovers(Keyring& keyring, const Defaults& defaults);

}  // namespace LegacyMigration
}  // namespace vanto
