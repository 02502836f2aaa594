#include "core/search/SearchFacets.h"

#include "core/search/SearchQuery.h"
#include "core/text/Text.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>

namespace vanto::SearchFacets {

namespace {

bool anyStartsWith(const std::vector<std::string>& words, std::string_view prefix) {
    return std::any_of(words.begin(), words.end(), [&](const std::string& word) { return word.starts_with(prefix); });
}

// The chips of one kind (applications or not) as a query without text.
SearchQuery scopeOf(const std::vector<SearchToken>& chosen, bool apps) {
    std::vector<SearchToken> tokens;
    std::copy_if(chosen.begin(), chosen.end(), std::back_inserter(tokens),
                 [&](const SearchToken& token) { return token.isApp() == apps; });
    return SearchQuery(std::move(tokens), "");
}

std::vector<SearchSuggestion> applications(const std::string& prefix, const std::vector<ClipItem>& items,
                                           const std::vector<SearchToken>& chosen) {
    // A further application is an alternative to the chosen ones: only kind chips narrow the scope.
    const SearchQuery scope = scopeOf(chosen, false);
    std::vector<AppFilter> candidates;
    std::vector<int> counts;
    std::unordered_map<std::string, std::size_t> bySlug;
    for (const ClipItem& item : items) {
        if (!item.isSearchable() || !scope.passesFilters(item)) continue;
        std::optional<std::string> slug = AppFilter::sourceSlug(item);
        if (!slug) continue;
        auto [known, isNew] = bySlug.try_emplace(*slug, candidates.size());
        if (isNew) {
            candidates.emplace_back(item.sourceBundleID,
                                    item.sourceAppName ? *item.sourceAppName : *item.sourceBundleID);
            counts.push_back(0);
        }
        ++counts[known->second];
    }

    std::vector<SearchSuggestion> result;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const AppFilter& app = candidates[i];
        SearchToken token = SearchToken::app(app);
        if (std::find(chosen.begin(), chosen.end(), token) != chosen.end()) continue;
        if (!prefix.empty() && !app.slug.starts_with(prefix) && !anyStartsWith(app.aliases, prefix) &&
            !Text::lowercased(app.name).starts_with(prefix))
            continue;
        result.push_back({std::move(token), counts[i]});
    }
    std::stable_sort(result.begin(), result.end(), [](const SearchSuggestion& a, const SearchSuggestion& b) {
        if (a.count != b.count) return a.count > b.count;
        return a.token.displayName() < b.token.displayName();  // code-point order: "Zed" before "arc"
    });
    return result;
}

std::vector<SearchSuggestion> kinds(const std::string& prefix, const std::vector<ClipItem>& items,
                                    const std::vector<SearchToken>& chosen) {
    // Only application chips narrow the scope: a further kind is an alternative to the chosen ones.
    const SearchQuery scope = scopeOf(chosen, true);
    std::vector<const ClipItem*> inScope;
    for (const ClipItem& item : items)
        if (item.isSearchable() && scope.passesFilters(item)) inScope.push_back(&item);

    std::vector<SearchSuggestion> result;
    for (const SearchFilter& filter : SearchFilter::all()) {
        SearchToken token = SearchToken::kind(filter);
        if (std::find(chosen.begin(), chosen.end(), token) != chosen.end()) continue;
        if (!prefix.empty() && !filter.name.starts_with(prefix) && !filter.tagName().starts_with(prefix) &&
            !anyStartsWith(filter.aliases, prefix))
            continue;
        auto count =
            std::count_if(inScope.begin(), inScope.end(), [&](const ClipItem* item) { return filter.matches(*item); });
        if (count > 0) result.push_back({std::move(token), static_cast<int>(count)});
    }
    return result;
}

}  // namespace

std::vector<SearchSuggestion> suggestions(char trigger, std::string_view prefix, const std::vector<ClipItem>& items,
                                          const std::vector<SearchToken>& chosen) {
    std::string lowered = Text::lowercased(prefix);
    return trigger == '@' ? applications(lowered, items, chosen) : kinds(lowered, items, chosen);
}

}  // namespace vanto::SearchFacets
