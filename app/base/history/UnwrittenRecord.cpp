/*
 * Keeps in the user defaults what the store has not taken yet: a count of unsaved copies and the
 * deletions not made. The two parts have separate entries, so one can change without rewriting the
 * other. Both read and write pass the deletions through bounded, which drops repeated ids and caps
 * their number.
 */
#include "app/base/history/UnwrittenRecord.h"

#include "core/store/HistoryLimits.h"
#include "platform/Defaults.h"

#include <algorithm>
#include <unordered_set>

namespace vanto::UnwrittenRecord {

namespace {

constexpr auto recordLimit = static_cast<std::size_t>(HistoryLimits::maximumItems);

void writeDeletions(Defaults& defaults, const std::optional<WriteQueue::Deletion>& deletions) {
    // No deletions means no entry, which read gives back as none.
    if (!deletions) {
        defaults.remove(unmadeDeletionsKey);
        return;
    }
    DefaultsArray ids;
    ids.reserve(deletions->ids.size());
    for (const Uuid& id : deletions->ids) ids.push_back(DefaultsValue{id.text()});
    defaults.set(unmadeDeletionsKey,
                 DefaultsValue{DefaultsDictionary{{"everything", DefaultsValue{deletions->isEverything}},
                                                  {"ids", DefaultsValue{std::move(ids)}}}});
}

void writeCopies(Defaults& defaults, std::int64_t unsavedCopies) {
    if (unsavedCopies > 0)
        defaults.set(unsavedCopiesKey, DefaultsValue{unsavedCopies});
    else
        defaults.remove(unsavedCopiesKey);
}

}  // namespace

Contents read(const Defaults& defaults) {
    Contents contents;
    // A count of another type, below one or above the limit is ignored and stays at the default,
    // whereas bounded clamps it.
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
    // When everything is to be deleted, the ids add nothing and are not read.
    if (const auto ids = entry->find("ids"); !rows.isEverything && ids != entry->end())
        if (const auto* list = std::get_if<DefaultsArray>(&ids->second.value))
            for (const DefaultsValue& text : *list) {
                // The cap counts parsed ids, repeats included, so a huge list is not read to its
                // end; text that is no id is skipped.
                if (rows.ids.size() == recordLimit) break;
                if (const auto* id = std::get_if<std::string>(&text.value))
                    if (const std::optional<Uuid> parsed = Uuid::parse(*id)) rows.ids.push_back(*parsed);
            }
    // An entry that names nothing to delete counts as no deletions.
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
        // The first of equal ids stays in its place: A, B, A becomes A, B.
        if (seen.insert(id).second) kept.push_back(id);
    }
    ids = std::move(kept);
    return contents;
}

void write(Defaults& defaults, const Contents& unbounded, const Contents* recorded) {
    // Bounded before comparing: a count over the limit equals a recorded one already at the limit,
    // and causes no write.
    const Contents contents = bounded(unbounded);
    // Each change rewrites the whole settings file: an entry that already holds its part is left alone, and the list,
    // which may have been read larger than it is kept, goes first.
    if (!recorded || contents.deletions != recorded->deletions) writeDeletions(defaults, contents.deletions);
    if (!recorded || contents.unsavedCopies != recorded->unsavedCopies) writeCopies(defaults, contents.unsavedCopies);
}

}  // namespace vanto::UnwrittenRecord
