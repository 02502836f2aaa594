/*
 * Gives each family of renderings its raw name, the display order of its format identifiers and a
 * localised count. rawValue is the one source of the names, and fromRawValue searches through it.
 * A new family needs a place in `allCases`, in both switches and in the table of orders.
 */
#include "core/paste/PasteFormat.h"

#include "core/support/Localization.h"

namespace vanto::FormatFamilies {

std::string_view rawValue(FormatFamily family) {
    switch (family) {
        case FormatFamily::color:
            return "color";
        case FormatFamily::link:
            return "link";
        case FormatFamily::json:
            return "json";
        case FormatFamily::date:
            return "date";
        case FormatFamily::timestamp:
            return "timestamp";
        case FormatFamily::path:
            return "path";
    }
    // Reached only by a value outside the enumerators, since each case returns.
    return {};
}

// The comparison is exact: "json" gives a family, "JSON" gives none.
std::optional<FormatFamily> fromRawValue(std::string_view raw) {
    for (FormatFamily family : allCases)
        if (rawValue(family) == raw) return family;
    return std::nullopt;
}

const std::vector<std::string>& order(FormatFamily family) {
    static const std::array<std::vector<std::string>, 6> orders = {{
        {"hex", "rgb", "hsl"},
        {"url", "markdown", "clean", "encoded", "decoded"},
        {"json", "pretty", "compact"},
        {"date", "iso", "long", "short", "unix"},
        {"unix", "datetime", "iso"},
        {"path", "home", "quoted", "fileURL"},
    }};
    // The enumerator's position is the row index, so the rows must stay in the order of
    // FormatFamily: timestamp is 4 and picks "unix", "datetime", "iso".
    return orders[static_cast<std::size_t>(family)];
}

std::string count(FormatFamily family, long long n) {
    switch (family) {
        case FormatFamily::color:
            return Localization::format("%lld colors", {}, {n});
        case FormatFamily::link:
            return Localization::format("%lld links", {}, {n});
        case FormatFamily::json:
            return Localization::format("%lld JSON items", {}, {n});
        case FormatFamily::date:
            return Localization::format("%lld dates", {}, {n});
        case FormatFamily::timestamp:
            return Localization::format("%lld timestamps", {}, {n});
        case FormatFamily::path:
            return Localization::format("%lld paths", {}, {n});
    }
    return {};
}

}  // namespace vanto::FormatFamilies
