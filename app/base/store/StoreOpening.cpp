#include "app/base/store/StoreOpening.h"

#include "app/base/store/LegacyMigration.h"
#include "core/store/KeychainKey.h"
#include "core/support/Log.h"

#include <QCoreApplication>
#include <QPointer>

#include <thread>

namespace vanto::StoreOpening {

namespace {

// Runs `work` on a thread of its own and hands its result to `done` on the main thread, unless `context` is gone.
template <typename Value>
void inBackground(std::function<Value()> work, QObject* context, std::function<void(Value)> done) {
    QPointer<QObject> guard(context);
    std::thread([work = std::move(work), guard = std::move(guard), done = std::move(done)]() mutable {
        auto value = std::make_shared<Value>(work());
        // Handed over through the application object, which outlives every context; the context is checked there.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, done = std::move(done), value] {
                if (guard) done(std::move(*value));
            },
            Qt::QueuedConnection);
    }).detach();
}

// Opens the database file; logs when it can only be read, and why.
std::unique_ptr<HistoryStore> openFile(const std::filesystem::path& file, const SymmetricKey& key) {
    auto store = std::make_unique<HistoryStore>(file, key);
    if (store->isNewerFormat())
        Log::error(Log::Category::store) << "History was saved by a newer version: reading it, not changing it";
    else if (store->isReadOnly())
        Log::error(Log::Category::store) << "The history file or its folder cannot be written: reading the history, "
                                            "and saving it once they can be written";
    return store;
}

}  // namespace

Result makeStore(Keyring& keyring, const std::filesystem::path& file, const std::string& service, bool mayPrompt,
                 const std::optional<std::filesystem::path>& earlierFolder) {
    Result result;
    try {
        // Before the key is read: a key made now would strand the earlier history.
        if (earlierFolder)
            LegacyMigration::takeOverHistory(keyring, service, *earlierFolder, file.parent_path(), mayPrompt);
        const SymmetricKey key = KeychainKey::loadOrCreate(keyring, service, KeychainKey::historyAccount, mayPrompt);
        try {
            result.store = std::make_unique<StoreExecutor>(openFile(file, key));
        } catch (const StoreError& error) {
            if (!error.isLocked() && !error.isNotAFile()) throw;
            // Another program holds the file locked, or a folder or a device stands at its path: the history waits
            // for the file, holding its copies, and opens it once it can.
            result.store = std::make_unique<StoreExecutor>([file, key] { return openFile(file, key); });
        }
    } catch (const KeychainError& error) {
        result.keyringOutOfReach = KeyringStatus::isOutOfReach(error.status());
        result.keyringLocked = error.status() == KeyringStatus::locked;
        result.failure = error.what();
    } catch (const std::exception& error) {
        result.failure = error.what();
    }
    return result;
}

void openInBackground(std::shared_ptr<Keyring> keyring, std::filesystem::path file, std::string service,
                      std::optional<std::filesystem::path> earlierFolder, QObject* context,
                      std::function<void(Result)> done) {
    inBackground<std::shared_ptr<Result>>(
        [keyring = std::move(keyring), file = std::move(file), service = std::move(service),
         earlierFolder = std::move(earlierFolder)] {
            return std::make_shared<Result>(makeStore(*keyring, file, service, false, earlierFolder));
        },
        context, [done = std::move(done)](std::shared_ptr<Result> result) { done(std::move(*result)); });
}

void unlockInBackground(std::shared_ptr<Keyring> keyring, std::string service, QObject* context,
                        std::function<void(std::optional<std::int32_t>)> done) {
    inBackground<std::optional<std::int32_t>>(
        [keyring = std::move(keyring), service = std::move(service)]() -> std::optional<std::int32_t> {
            try {
                keyring->unlock(service, KeychainKey::historyAccount);
                return std::nullopt;
            } catch (const KeychainError& error) {
                return error.status();
            }
        },
        context, std::move(done));
}

}  // namespace vanto::StoreOpening
