#include "app/startup/StoreOpening.h"

#include "app/lifecycle/LegacyMigration.h"
#include "core/store/KeychainKey.h"
#include "core/support/Log.h"

#include <QCoreApplication>
#include <QPointer>

#include <thread>

namespace vanto::StoreOpening {

Result makeStore(Keyring& keyring, const std::filesystem::path& file, const std::string& service, bool mayPrompt,
                 const std::optional<std::filesystem::path>& earlierFolder) {
    Result result;
    try {
        // Before the key is read: a key made now would strand the earlier history.
        if (earlierFolder)
            LegacyMigration::takeOverHistory(keyring, service, *earlierFolder, file.parent_path(), mayPrompt);
        const SymmetricKey key = KeychainKey::loadOrCreate(keyring, service, KeychainKey::historyAccount, mayPrompt);
        auto store = std::make_unique<HistoryStore>(file, key);
        if (store->isReadOnly())
            Log::error(Log::Category::store) << "History was saved by a newer version: reading it, not changing it";
        result.store = std::make_unique<StoreExecutor>(std::move(store));
    } catch (const KeychainError& error) {
        result.keyringOutOfReach = KeyringStatus::isOutOfReach(error.status());
        result.failure = error.what();
    } catch (const std::exception& error) {
        result.failure = error.what();
    }
    return result;
}

void openInBackground(std::shared_ptr<Keyring> keyring, std::filesystem::path file, std::string service, bool mayPrompt,
                      std::optional<std::filesystem::path> earlierFolder, QObject* context,
                      std::function<void(Result)> done) {
    QPointer<QObject> guard(context);
    std::thread([keyring = std::move(keyring), file = std::move(file), service = std::move(service), mayPrompt,
                 earlierFolder = std::move(earlierFolder), guard = std::move(guard), done = std::move(done)]() mutable {
        auto result = std::make_shared<Result>(makeStore(*keyring, file, service, mayPrompt, earlierFolder));
        // Handed over through the application object, which outlives every context; the context is checked there.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, done = std::move(done), result] {
                if (guard) done(std::move(*result));
            },
            Qt::QueuedConnection);
    }).detach();
}

}  // namespace vanto::StoreOpening
