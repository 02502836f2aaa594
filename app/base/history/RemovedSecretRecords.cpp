#include "app/base/history/RemovedSecretRecords.h"

#include "core/model/ItemJson.h"
#include "platform/Defaults.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

namespace vanto::RemovedSecretRecords {

namespace {

std::optional<std::vector<RemovedSecret>> decoded(const Bytes& stored) {
    try {
        return ItemJson::decodeRemovedSecrets(
            std::string_view(reinterpret_cast<const char*>(stored.data()), stored.size()));
    } catch (const JsonError&) {
        return std::nullopt;
    }
}

// The positions of the `limit` newest copies among the records; records copied at the same time keep their order.
std::vector<std::size_t> newest(const std::vector<RemovedSecret>& records, std::size_t limit) {
    std::vector<std::size_t> order(records.size());
    for (std::size_t index = 0; index < order.size(); ++index) order[index] = index;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return records[b].copiedAt < records[a].copiedAt; });
    if (order.size() > limit) order.resize(limit);
    return order;
}

}  // namespace

std::optional<Bytes> stored(const Defaults& defaults) {
    std::optional<DefaultsValue> value = defaults.value(key);
    Bytes* bytes = value ? std::get_if<Bytes>(&value->value) : nullptr;
    // Megabytes, when a file holds many records: moved, not copied.
    return bytes ? std::optional<Bytes>(std::move(*bytes)) : std::nullopt;
}

std::vector<ClipItem> placeholders(const Bytes& stored, Date now, double lifetime, std::size_t limit) {
    std::vector<RemovedSecret> records = decoded(stored).value_or(std::vector<RemovedSecret>{});
    std::erase_if(records, [&](const RemovedSecret& record) { return now - record.removedAt >= lifetime; });
    std::vector<ClipItem> placeholders;
    for (std::size_t index : newest(records, limit)) placeholders.push_back(records[index].placeholder());
    return placeholders;
}

std::optional<Bytes> scrubbed(const Bytes& stored, std::size_t limit) {
    const std::optional<std::vector<RemovedSecret>> records = decoded(stored);
    if (!records) return std::nullopt;
    std::vector<std::size_t> kept = newest(*records, limit);
    std::sort(kept.begin(), kept.end());
    std::vector<RemovedSecret> keptRecords;
    keptRecords.reserve(kept.size());
    for (std::size_t index : kept) keptRecords.push_back((*records)[index]);
    try {
        const std::string json = ItemJson::encodeRemovedSecrets(keptRecords);
        return Bytes(json.begin(), json.end());
    } catch (const JsonError&) {
        return std::nullopt;
    }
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

}  // namespace vanto::RemovedSecretRecords
