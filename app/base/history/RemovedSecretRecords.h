#pragma once

#include "core/model/ClipItem.h"
#include "core/support/Clock.h"

#include <cstddef>
#include <vector>

namespace vanto {

class Defaults;

// The records of protected items removed at quit, kept in the user defaults so that after the next start the list
// shows for a while where each was and why its value is gone; a record holds only the item's kind, dates, reason and
// source application.
namespace RemovedSecretRecords {

// The user-defaults entry.
inline constexpr const char* key = "removedSecrets";

// Takes the entry out of `defaults` (it is used at most once, whatever it holds) and returns the placeholders of the
// records removed less than `lifetime` seconds before `now`, newest copy first; of those, only the `limit` newest
// copies, as no more can stay in the history. An entry that cannot be read gives none.
std::vector<ClipItem> take(Defaults& defaults, Date now, double lifetime, std::size_t limit);
// Puts each placeholder (newest copy first) before the first item copied earlier than it, or at the end, as if
// inserted one after another; in one pass over the items.
void insert(std::vector<ClipItem>& items, std::vector<ClipItem> placeholders);
// Records the protected items among `items`, in list order, or removes the entry when there are none.
void save(Defaults& defaults, const std::vector<ClipItem>& items, const Clock& clock);
// Rewrites the records with only what a record holds, so that anything an earlier version kept beside them (a
// masked label, which carries the text around a secret) leaves the disk; removes records that cannot be read.
void scrub(Defaults& defaults);

}  // namespace RemovedSecretRecords
}  // namespace vanto
