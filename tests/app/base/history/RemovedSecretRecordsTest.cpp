// The records of protected items removed at quit, brought back as placeholders at the next start.
#include "app/base/history/RemovedSecretRecords.h"
#include "core/model/ItemJson.h"
#include "tests/app/base/history/HistoryTesting.h"

using namespace vanto;
using namespace vanto::testing;

namespace {

constexpr double hour = 3600;

RemovedSecret record(SensitiveKind kind, double copiedAt, double removedAt) {
    return {.kind = kind, .copiedAt = Date{copiedAt}, .removedAt = Date{removedAt}, .reason = SecretRemoval::quit};
}

Bytes stored(const std::vector<RemovedSecret>& records) {
    const std::string json = ItemJson::encodeRemovedSecrets(records);
    return Bytes(json.begin(), json.end());
}

// "title@copy date" of each item.
std::vector<std::string> listed(const std::vector<ClipItem>& items) {
    std::vector<std::string> out;
    for (const ClipItem& item : items)
        out.push_back(item.title() + "@" + std::to_string(static_cast<int>(item.copiedAt.seconds)));
    return out;
}

TEST(RemovedSecretRecords, PlaceholdersStandWhereInsertingThemOneAfterAnotherWouldPutThem) {
    const Date now{10'000};
    // Each goes before the first item copied earlier than it, placeholders put in before included.
    const Bytes records = stored({record(SensitiveKind::card, 85, 9'000), record(SensitiveKind::password, 95, 9'000),
                                  record(SensitiveKind::apiKey, 85, 9'000), record(SensitiveKind::jwt, 10, 9'000),
                                  record(SensitiveKind::email, 200, 9'000),
                                  // Removed more than an hour ago.
                                  record(SensitiveKind::card, 300, 10'000 - hour)});
    // Not in date order: the second was moved below a newer one.
    std::vector<ClipItem> items = {textItem("a", Date{100}), textItem("b", Date{80}), textItem("c", Date{90}),
                                   textItem("d", Date{50})};
    RemovedSecretRecords::insert(items, RemovedSecretRecords::placeholders(records, now, hour, 2000));
    EXPECT_EQ(listed(items), (std::vector<std::string>{"Email address@200", "a@100", "Password@95", "Card@85",
                                                       "API key@85", "b@80", "c@90", "d@50", "JSON web token@10"}));
}

TEST(RemovedSecretRecords, NoMoreThanTheHistoryCanKeepAreRestoredOrKeptTheNewestCopies) {
    std::vector<RemovedSecret> records;
    for (int i = 0; i < 6; ++i) records.push_back(record(SensitiveKind::card, 100 + (i * 5) % 6, 9'000));
    std::vector<ClipItem> items;
    RemovedSecretRecords::insert(items, RemovedSecretRecords::placeholders(stored(records), Date{10'000}, hour, 3));
    EXPECT_EQ(listed(items), (std::vector<std::string>{"Card@105", "Card@104", "Card@103"}));
    // Kept in their order.
    EXPECT_EQ(RemovedSecretRecords::scrubbed(stored(records), 3), stored({records[1], records[2], records[3]}));
}

}  // namespace
