#include "app/base/history/BlobCache.h"

#include <algorithm>

namespace vanto {

void BlobCache::addRecent(const Uuid& id, Blob blob) {
    std::erase_if(m_recent, [&](const auto& entry) { return entry.first == id; });
    m_recent.insert(m_recent.begin(), {id, std::move(blob)});
    if (m_recent.size() > m_recentLimit) m_recent.pop_back();
}

void BlobCache::release(const Uuid& id, const Blob& saved) {
    const auto held = m_held.find(id);
    if (held != m_held.end() && held->second == saved) m_held.erase(held);
}

BlobCache::Blob BlobCache::find(const Uuid& id) const {
    const auto recent =
        std::find_if(m_recent.begin(), m_recent.end(), [&](const auto& entry) { return entry.first == id; });
    if (recent != m_recent.end()) return recent->second;
    return held(id);
}

BlobCache::Blob BlobCache::held(const Uuid& id) const {
    const auto held = m_held.find(id);
    return held == m_held.end() ? nullptr : held->second;
}

void BlobCache::retainOnly(const std::function<bool(const Uuid&)>& keeps) {
    std::erase_if(m_recent, [&](const auto& entry) { return !keeps(entry.first); });
    std::erase_if(m_held, [&](const auto& entry) { return !keeps(entry.first); });
}

void BlobCache::clear() {
    m_recent.clear();
    m_held.clear();
}

}  // namespace vanto
