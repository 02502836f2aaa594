#pragma once

// libsecret's GLib headers before Qt's, whose "signals" keyword they would trip over.
#include "tests/platform/linux/KeyringTestSupport.h"

#include "app/base/store/DataFolder.h"
#include "app/base/store/LegacyMigration.h"
#include "core/store/KeychainKey.h"
#include "platform/linux/SecretServiceKeyring.h"
#include "tests/app/base/store/EarlierEdition.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vanto::testing {

// The real keyring as the earlier edition left it: its key item, and its history in its data folder; Vanto's key
// item and data folder not made yet.
class MigrationKeyringTest : public ::testing::Test {
protected:
    static constexpr const char* service = "app.vanto.Vanto";
    inline static const std::string oldService{LegacyMigration::oldBundleID};
    inline static const std::string account{KeychainKey::historyAccount};

    MigrationKeyringTest() {
        for (const std::string& owner : {std::string(service), oldService}) keyring.remove(owner, account, false);
        std::filesystem::remove_all(oldFolder);
        std::filesystem::remove_all(newFolder);
        keyring.add(earlierBytes, oldService, account, "Tamberlin history key", false);
        std::filesystem::create_directories(oldFolder);
        writeEarlierHistory(oldFolder, earlierKey, {"newest earlier", "older earlier"}, Date{800000000.0});
    }

    std::vector<std::string> secretsOf(const std::string& owner) {
        std::vector<std::string> secrets;
        for (const StoredItem& item : probe.items(owner, account)) secrets.push_back(item.secret);
        return secrets;
    }

    const std::filesystem::path oldFolder = LegacyMigration::oldDataDirectory();
    const std::filesystem::path newFolder = DataFolder::path(DataFolder::vanto);
    const SymmetricKey earlierKey = SymmetricKey::random();
    const Bytes earlierBytes{earlierKey.bytes.begin(), earlierKey.bytes.end()};
    SecretServiceKeyring keyring;
    SecretServiceProbe probe;
};

}  // namespace vanto::testing
