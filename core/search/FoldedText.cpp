#include "core/search/FoldedText.h"

#include <cstring>

namespace vanto {

std::vector<FoldedText::Range> FoldedText::occurrences(const std::vector<std::uint8_t>& needle) const {
    std::vector<Range> ranges;
    if (needle.empty()) return ranges;
    std::size_t from = 0;
    while (from + needle.size() <= bytes.size()) {
        const void* hit = memmem(bytes.data() + from, bytes.size() - from, needle.data(), needle.size());
        if (!hit) break;
        std::size_t at = static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - bytes.data());
        ranges.push_back({at, at + needle.size()});
        from = at + needle.size();
    }
    return ranges;
}

}  // namespace vanto
