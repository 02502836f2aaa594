#pragma once

#include "core/store/Keyring.h"
#include "core/store/StoreExecutor.h"

#include <QObject>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vanto {

// Opening the persistent history: the key from the keyring (made and stored when the keyring has none), then the
// database file; and asking the user to unlock the keyring. Both talk to another process (the unlock waits for the
// user), so they run off the main thread.
namespace StoreOpening {

struct Result {
    // None when the history cannot be saved.
    std::unique_ptr<StoreExecutor> store;
    // The keyring was locked, its unlock prompt dismissed, or no keyring service answered: a later try may
    // succeed once the keyring changes.
    bool keyringOutOfReach = false;
    // Of those, the keyring was locked (or had no collection to hold the key): its unlock prompt may open it.
    bool keyringLocked = false;
    // Why there is no store, for the log.
    std::string failure;
};

// Opens the store now, on the calling thread; logs when the file is read-only. A locked keyring never makes a new
// key. A file that another program holds locked, or a path where a folder or a device stands, gives a store that
// opens the file once it can. With `earlierFolder`,
// the earlier edition's history and key are taken over first (LegacyMigration).
Result makeStore(Keyring& keyring, const std::filesystem::path& file, const std::string& service, bool mayPrompt,
                 const std::optional<std::filesystem::path>& earlierFolder = std::nullopt);

// makeStore, without a prompt, on a thread of its own; `done` gets the result on the main thread, unless `context` is
// gone by then. Nothing waits for the thread: quitting while the keyring does not answer must not hang.
void openInBackground(std::shared_ptr<Keyring> keyring, std::filesystem::path file, std::string service,
                      std::optional<std::filesystem::path> earlierFolder, QObject* context,
                      std::function<void(Result)> done);

// Keyring::unlock on a thread of its own; `done` gets, on the main thread, the status the prompt failed with (none
// when it ended without an error), unless `context` is gone by then. Nothing waits for the thread.
void unlockInBackground(std::shared_ptr<Keyring> keyring, std::string service, QObject* context,
                        std::function<void(std::optional<std::int32_t> failure)> done);

}  // namespace StoreOpening
}  // namespace vanto
