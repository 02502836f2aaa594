#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vanto {

// One alternative rendering of an item: what the item remembers (`id`), what the chooser shows (`label`) and
// what is pasted (`text`).
struct PasteFormat {
    std::string id;
    std::string label;
    std::string text;

    friend bool operator==(const PasteFormat&, const PasteFormat&) = default;
};

// The families of renderings; raw values are the case names.
enum class FormatFamily { color, link, json, date, timestamp, path };

namespace FormatFamilies {

inline constexpr std::array<FormatFamily, 6> allCases = {FormatFamily::color,     FormatFamily::link,
                                                         FormatFamily::json,      FormatFamily::date,
                                                         FormatFamily::timestamp, FormatFamily::path};

std::string_view rawValue(FormatFamily family);
// Exactly the six raw values; anything else gives none.
std::optional<FormatFamily> fromRawValue(std::string_view raw);
// The family's format identifiers in display order ("hex-hash" and the link's "path" are offered but not listed).
const std::vector<std::string>& order(FormatFamily family);
// "%lld colors" and the like, localised.
std::string count(FormatFamily family, long long n);

}  // namespace FormatFamilies
}  // namespace vanto
