#include "core/store/StorageBreakdown.h"

#include <algorithm>

namespace vanto {

std::string_view StorageBreakdown::rawValue(Category category) {
    switch (category) {
        case Category::images:
            return "images";
        case Category::videos:
            return "videos";
        case Category::files:
            return "files";
        case Category::text:
            return "text";
        case Category::links:
            return "links";
        case Category::code:
            return "code";
        case Category::colors:
            return "colors";
    }
    return {};
}

std::optional<StorageBreakdown::Category> StorageBreakdown::categoryFromRawValue(std::string_view raw) {
    for (Category category : allCategories)
        if (rawValue(category) == raw) return category;
    return std::nullopt;
}

std::optional<StorageBreakdown::Category> StorageBreakdown::category(const ClipItem& item) {
    switch (item.kind()) {
        case ClipKind::text:
            return Category::text;
        case ClipKind::code:
            return Category::code;
        case ClipKind::link:
            return Category::links;
        case ClipKind::color:
            return Category::colors;
        case ClipKind::media: {
            const MediaInfo& media = *item.content.asMedia();
            if (media.art == MediaInfo::Art::video) return Category::videos;
            return media.isVisual() ? Category::images : Category::files;
        }
        case ClipKind::secret:
            return std::nullopt;
    }
    return std::nullopt;
}

StorageBreakdown::StorageBreakdown(const std::vector<ClipItem>& items,
                                   const std::unordered_map<Uuid, std::int64_t>& sizes) {
    std::array<std::int64_t, allCategories.size()> totals{};
    for (const ClipItem& item : items) {
        const std::optional<Category> itemCategory = category(item);
        if (!itemCategory) continue;
        const auto size = sizes.find(item.id);
        if (size == sizes.end() || size->second <= 0) continue;
        const auto index = static_cast<std::size_t>(*itemCategory);
        totals[index] += size->second;
    }
    for (Category each : allCategories) {
        const auto index = static_cast<std::size_t>(each);
        if (totals[index] > 0) segments.push_back({each, totals[index]});
    }
    std::stable_sort(segments.begin(), segments.end(),
                     [](const Segment& a, const Segment& b) { return a.bytes > b.bytes; });
}

std::int64_t StorageBreakdown::totalBytes() const {
    std::int64_t total = 0;
    for (const Segment& segment : segments) total += segment.bytes;
    return total;
}

}  // namespace vanto
