#pragma once

#include "core/model/Bytes.h"
#include "core/model/ClipItem.h"
#include "core/support/Clock.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace vanto {

class Defaults;

// The records of protected items removed at quit, kept in the user defaults so that after the next start the list
// shows for a while where each was and why its value is gone; a record holds only the item's kind, dates, reason and
// source application. A settings file may hold any number of them: decoding them is for another thread.
namespace RemovedSecretRecords {

// The user-defaults entry.
inline constexpr const char* key = "removedSecrets";

// The entry's bytes; none when there is no entry or it holds something else.
std::optional<Bytes> stored(const Defaults& defaults);
// The placeholders of the records in `stored` removed less than `lifetime` seconds before `now`, newest copy first;
// of those, only the `limit` newest copies, as no more can stay in the history. Records that cannot be read give
// none. Safe on any thread.
std::vector<ClipItem> placeholders(const Bytes& stored, Date now, double lifetime, std::size_t limit);
// The records in `stored` as they are to be kept: with only what a record holds (an earlier version kept a masked
// label beside them, which carries the text around a secret), and only the `limit` newest copies, in their order.
// None when they cannot be read. Safe on any thread.
std::optional<Bytes> scrubbed(const Bytes& stored, std::size_t limit);
// Puts each placeholder (newest copy first) before the first item copied earlier than it, or at the end, as if
// inserted one after another; in one pass over the items.
void insert(std::vector<ClipItem>& items, std::vector<ClipItem> placeholders);
// Records the protected items among `items`, in list order, or removes the entry when there are none.
void save(Defaults& defaults, const std::vector<ClipItem>& items, const Clock& clock);

}  // namespace RemovedSecretRecords
}  // namespace vanto
