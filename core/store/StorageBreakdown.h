#pragma once

#include "core/model/ClipItem.h"
#include "core/support/Uuid.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vanto {

// The stored bytes of the history by kind of content, largest first: the settings window's storage bar.
struct StorageBreakdown {
    // Stored as the raw value; the order of the cases is the order of ties.
    enum class Category { images, videos, files, text, links, code, colors };

    struct Segment {
        Category category = Category::images;
        std::int64_t bytes = 0;

        friend bool operator==(const Segment&, const Segment&) = default;
    };

    static constexpr std::array<Category, 7> allCategories = {Category::images, Category::videos, Category::files,
                                                              Category::text,   Category::links,  Category::code,
                                                              Category::colors};
    // The categories the settings window offers to clear one by one.
    static constexpr std::array<Category, 3> clearable = {Category::images, Category::videos, Category::files};

    static std::string_view rawValue(Category category);
    // Exactly the seven raw values; anything else gives none.
    static std::optional<Category> categoryFromRawValue(std::string_view raw);
    // The item's category; none for a protected secret.
    static std::optional<Category> category(const ClipItem& item);

    // Categories without stored bytes have no segment.
    std::vector<Segment> segments;

    StorageBreakdown() = default;
    // Sums, per category, the sizes of the items that have one above zero; secrets are left out.
    StorageBreakdown(const std::vector<ClipItem>& items, const std::unordered_map<Uuid, std::int64_t>& sizes);

    std::int64_t totalBytes() const;

    friend bool operator==(const StorageBreakdown&, const StorageBreakdown&) = default;
};

}  // namespace vanto
