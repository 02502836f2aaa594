#pragma once

#include "core/model/ClipItem.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vanto {

// A source-application filter of the search field, typed as "@" and its slug ("@vscode").
struct AppFilter {
    // The identifier of the application as shown (after the helper table); absent when items carry only a name.
    std::optional<std::string> bundleID;
    std::string name;
    // Lower-case ASCII letters and digits; never empty for a filter made from a history.
    std::string slug;
    std::vector<std::string> aliases;

    AppFilter(const std::optional<std::string>& bundleID, std::string_view appName);

    // The identifier, or "name:" and the name without one.
    std::string id() const { return bundleID ? *bundleID : "name:" + name; }
    std::string tag() const { return "@" + slug; }
    // The item's source application has this filter's slug.
    bool matches(const ClipItem& item) const;

    // One filter per distinct source application of the searchable items, in the order of first appearance;
    // applications that give no slug are left out.
    static std::vector<AppFilter> present(const std::vector<ClipItem>& items);
    // The slug of the item's source application: of its identifier and name (the identifier standing in for a
    // missing name). None when the item has neither, or when they give no slug.
    static std::optional<std::string> sourceSlug(const ClipItem& item);

    friend bool operator==(const AppFilter&, const AppFilter&) = default;
};

}  // namespace vanto

template <>
struct std::hash<vanto::AppFilter> {
    std::size_t operator()(const vanto::AppFilter& filter) const noexcept;
};
