#include "app/base/history/UnwrittenRecord.h"

#include "core/store/HistoryLimits.h"
#include "platform/Defaults.h"

#include <algorithm>
#include <unordered_set>

namespace vanto::UnwrittenRecord {

namespace {

constexpr auto recordLimit = static_cast<std::size_t>(HistoryLimits::maximumItems);

}  // namespace

Contents read(const Defaults& defaults) {
    Contents contents;
    if (const std::optional<DefaultsValue> value = defaults.value(unsavedCopiesKey))
        if (const std::int64_t* count = std::get_if<std::int64_t>(&value->value);
            count && *count > 0 && *count <= HistoryLimits::maximumItems)
            contents.unsavedCopies = *count;

    const std::optional<DefaultsValue> value = defaults.value(unmadeDeletionsKey);
    const auto* entry = value ? std::get_if<DefaultsDictionary>(&value->value) : nullptr;
    if (!entry) return contents;
    WriteQueue::Deletion rows;
    if (const auto everything = entry->find("everything"); everything != entry->end())
        if (const bool* isEverything = std::get_if<bool>(&everything->second.value)) rows.isEverything = *isEverything;
    if (const auto ids = entry->find("ids"); !rows.isEverything && ids != entry->end())
        if (const auto* list = std::get_if<DefaultsArray>(&ids->second.value))
            for (const DefaultsValue& text : *list) {
                if (rows.ids.size() == recordLimit) break;
                if (const auto* id = std::get_if<std::string>(&text.value))
                    if (const std::optional<Uuid> parsed = Uuid::parse(*id)) rows.ids.push_back(*parsed);
            }
    if (rows.isEverything || !rows.ids.empty()) contents.deletions = std::move(rows);
    return bounded(std::move(contents));
}

Contents bounded(Contents contents) {
    contents.unsavedCopies = std::clamp<std::int64_t>(contents.unsavedCopies, 0, HistoryLimits::maximumItems);
    if (!contents.deletions) return contents;
    std::vector<Uuid>& ids = contents.deletions->ids;
    std::unordered_set<Uuid> seen;
    std::vector<Uuid> kept;
    for (const Uuid& id : ids) {
        if (kept.size() == recordLimit) break;
        if (seen.insert(id).second) kept.push_back(id);
    }
    ids = std::move(kept);
    return contents;
}

void write(Defaults& defaults, const Contents& unbounded) {
    const Contents contents = bounded(unbounded);
    // Each change rewrites the whole settings file: the list, which may have been read larger than it is kept, goes
    // first.
    if (contents.deletions) {
        DefaultsArray ids;
        ids.reserve(contents.deletions->ids.size());
        for (const Uuid& id : contents.deletions->ids) ids.push_back(DefaultsValue{id.text()});
        defaults.set(unmadeDeletionsKey,
                     DefaultsValue{DefaultsDictionary{{"everything", DefaultsValue{contents.deletions->isEverything}},
                                                      {"ids", DefaultsValue{std::move(ids)}}}});
    } else {
        defaults.remove(unmadeDeletionsKey);
    }
    if (contents.unsavedCopies > 0)
        defaults.set(unsavedCopiesKey, DefaultsValue{contents.unsavedCopies});
    else
        defaults.remove(unsavedCopiesKey);
}

}  // namespace vanto::UnwrittenRecord
