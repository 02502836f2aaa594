#include "app/base/history/RemovedSecretRecords.h"

#include "core/model/ItemJson.h"
#include "platform/Defaults.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

namespace vanto::RemovedSecretRecords {

std::vector<ClipItem> take(Defaults& defaults, Date now, double lifetime, std::size_t limit) {
    const std::optional<DefaultsValue> value = defaults.value(key);
    const Bytes* bytes = value ? std::get_if<Bytes>(&value->value) : nullptr;
    if (!bytes) return {};
    defaults.remove(key);

    std::vector<RemovedSecret> records;
    try {
        records = ItemJson::decodeRemovedSecrets(
            std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    } catch (const JsonError&) {
    }
    std::erase_if(records, [&](const RemovedSecret& record) { return now - record.removedAt >= lifetime; });
    // Stable: records copied at the same time keep their order, as one insertion after another would leave them.
    std::stable_sort(records.begin(), records.end(),
                     [](const RemovedSecret& a, const RemovedSecret& b) { return b.copiedAt < a.copiedAt; });
    if (records.size() > limit) records.resize(limit);

    std::vector<ClipItem> placeholders;
    placeholders.reserve(records.size());
    for (const RemovedSecret& record : records) placeholders.push_back(record.placeholder());
    return placeholders;
}

void insert(std::vector<ClipItem>& items, std::vector<ClipItem> placeholders) {
    if (placeholders.empty()) return;
    std::vector<ClipItem> merged;
    merged.reserve(items.size() + placeholders.size());
    auto item = items.begin();
    for (ClipItem& placeholder : placeholders) {
        // The first item copied earlier than a placeholder never lies above that of a newer one, whatever the
        // order of the items: the place only moves down.
        for (; item != items.end() && !(item->copiedAt < placeholder.copiedAt); ++item)
            merged.push_back(std::move(*item));
        merged.push_back(std::move(placeholder));
    }
    std::move(item, items.end(), std::back_inserter(merged));
    items = std::move(merged);
}

void save(Defaults& defaults, const std::vector<ClipItem>& items, const Clock& clock) {
    std::vector<RemovedSecret> records;
    for (const ClipItem& item : items)
        if (std::optional<RemovedSecret> record = RemovedSecret::from(item, clock.now())) records.push_back(*record);
    if (!records.empty()) {
        try {
            const std::string json = ItemJson::encodeRemovedSecrets(records);
            defaults.set(key, DefaultsValue{Bytes(json.begin(), json.end())});
            return;
        } catch (const JsonError&) {
            // Stale records of an earlier quit must not survive: the entry goes below.
        }
    }
    defaults.remove(key);
}

void scrub(Defaults& defaults) {
    const std::optional<DefaultsValue> value = defaults.value(key);
    if (!value) return;
    if (const Bytes* bytes = std::get_if<Bytes>(&value->value)) {
        const std::string stored(bytes->begin(), bytes->end());
        try {
            const std::string json = ItemJson::encodeRemovedSecrets(ItemJson::decodeRemovedSecrets(stored));
            if (json != stored) defaults.set(key, DefaultsValue{Bytes(json.begin(), json.end())});
            return;
        } catch (const JsonError&) {
        }
    }
    defaults.remove(key);
}

}  // namespace vanto::RemovedSecretRecords
