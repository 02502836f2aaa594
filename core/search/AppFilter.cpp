/*
 * Derives source-application filters from a history and tests items against them. Items and
 * filters meet only through their slugs: the constructor takes its slug from AppNames::nickname,
 * while sourceSlug uses AppNames::slug, and the two must agree for a filter to match the items it
 * came from.
 */
#include "core/search/AppFilter.h"

#include "core/search/AppNames.h"

#include <unordered_set>

namespace vanto {

namespace {

// The pointer refers into the item, so it must not outlive it.
const std::string* sourceName(const ClipItem& item) {
    if (item.sourceAppName) return &*item.sourceAppName;
    if (item.sourceBundleID) return &*item.sourceBundleID;
    return nullptr;
}

}  // namespace

AppFilter::AppFilter(const std::optional<std::string>& bundleID, std::string_view appName) {
    AppNames::Nickname nickname = AppNames::nickname(bundleID, appName);
    if (bundleID) this->bundleID = AppNames::visibleBundleID(*bundleID);
    name = std::move(nickname.name);
    slug = std::move(nickname.slug);
    aliases = std::move(nickname.aliases);
}

// An item without a slug gives none, which never equals a string.
bool AppFilter::matches(const ClipItem& item) const {
    return !slug.empty() && sourceSlug(item) == slug;
}

std::vector<AppFilter> AppFilter::present(const std::vector<ClipItem>& items) {
    std::vector<AppFilter> filters;
    std::unordered_set<std::string> seen;
    for (const ClipItem& item : items) {
        if (!item.isSearchable()) continue;
        std::optional<std::string> slug = sourceSlug(item);
        // A slug exists only when sourceName found something, so the dereference is valid. The
        // first item with a slug decides the filter's identifier and name.
        if (slug && seen.insert(*slug).second) filters.emplace_back(item.sourceBundleID, *sourceName(item));
    }
    return filters;
}

std::optional<std::string> AppFilter::sourceSlug(const ClipItem& item) {
    const std::string* name = sourceName(item);
    if (!name) return std::nullopt;
    std::string slug = AppNames::slug(item.sourceBundleID, *name);
    if (slug.empty()) return std::nullopt;
    return slug;
}

}  // namespace vanto

// Covers the same fields as operator==, with the aliases in order, so equal filters hash alike.
std::size_t std::hash<vanto::AppFilter>::operator()(const vanto::AppFilter& filter) const noexcept {
    std::size_t h = std::hash<std::optional<std::string>>()(filter.bundleID);
    for (const std::string* part : {&filter.name, &filter.slug}) h = h * 31 + std::hash<std::string>()(*part);
    for (const std::string& alias : filter.aliases) h = h * 31 + std::hash<std::string>()(alias);
    return h;
}
