#pragma once

#include "core/model/Bytes.h"
#include "core/support/Uuid.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vanto {

// The item bytes (image data) the history keeps in memory: those of the most recently added items, so that pasting
// or previewing what was just copied reads nothing from disk, and those not yet safely in the store (no store, a
// read-only one, a save still running or one that failed), which are held until a save carrying them succeeds or
// their item leaves the history. Bytes are shared, never copied.
class BlobCache {
public:
    using Blob = std::shared_ptr<const Bytes>;

    explicit BlobCache(std::size_t recentLimit) : m_recentLimit(recentLimit) {}

    // Puts the bytes first among the recent ones, replacing earlier bytes of the item; the oldest beyond the
    // limit go.
    void addRecent(const Uuid& id, Blob blob);
    void hold(const Uuid& id, Blob blob) { m_held[id] = std::move(blob); }
    // Stops holding the item's bytes if they are still `saved` (newer bytes stay held).
    void release(const Uuid& id, const Blob& saved);

    // The recent bytes, else the held ones; none when neither has the item.
    Blob find(const Uuid& id) const;
    Blob held(const Uuid& id) const;
    const std::unordered_map<Uuid, Blob>& heldBlobs() const { return m_held; }

    // Forgets the bytes of every item that `keeps` rejects.
    void retainOnly(const std::function<bool(const Uuid&)>& keeps);
    void clear();

private:
    std::size_t m_recentLimit;
    // Newest first.
    std::vector<std::pair<Uuid, Blob>> m_recent;
    std::unordered_map<Uuid, Blob> m_held;
};

}  // namespace vanto
