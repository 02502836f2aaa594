#pragma once

#include "app/base/history/WriteQueue.h"

#include <cstdint>
#include <optional>

namespace vanto {

class Defaults;

// What the history could not write to its file, kept in the settings for the next start: how many copies were not
// saved ("unsavedCopies", told to the user) and the rows still to delete ("unmadeDeletions": their ids, or every
// row; ids and copy times are in the clear in the file anyway). Both are bounded by the history's count limit, as
// no session holds more items than that: a count beyond it was not written by this program and is ignored, and of
// more ids only the first deletions made are kept, as those are the ones of rows the file held before it stopped
// taking writes.
namespace UnwrittenRecord {

constexpr const char* unsavedCopiesKey = "unsavedCopies";
constexpr const char* unmadeDeletionsKey = "unmadeDeletions";

struct Contents {
    std::int64_t unsavedCopies = 0;
    std::optional<WriteQueue::Deletion> deletions;

    friend bool operator==(const Contents&, const Contents&) = default;
};

// What the settings hold; an entry that does not read as one (another type, a count out of bounds) as none.
Contents read(const Defaults& defaults);
// Writes the contents, bounded, removing the entries that are empty. Given `recorded`, what the settings hold now
// (as bounded() keeps it), writes only the entries that differ from it.
void write(Defaults& defaults, const Contents& contents, const Contents* recorded = nullptr);
// The contents as write() keeps them: copies at most the count limit, ids without repeats, the first up to it.
Contents bounded(Contents contents);

}  // namespace UnwrittenRecord
}  // namespace vanto
