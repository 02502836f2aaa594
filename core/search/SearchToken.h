#pragma once

#include "core/search/AppFilter.h"
#include "core/search/SearchFilter.h"

#include <cstddef>
#include <functional>
#include <string>
#include <variant>

namespace vanto {

// One filter chip of a query: a kind filter or a source-application filter.
class SearchToken {
public:
    static SearchToken kind(SearchFilter filter) { return SearchToken(std::move(filter)); }
    static SearchToken app(AppFilter filter) { return SearchToken(std::move(filter)); }

    bool isApp() const { return m_filter.index() == 1; }
    // The payload when the token is of that case, else null.
    const SearchFilter* kindFilter() const { return std::get_if<SearchFilter>(&m_filter); }
    const AppFilter* appFilter() const { return std::get_if<AppFilter>(&m_filter); }

    // Stable identity for lists: "#" and the filter's (American) name, or "@" and the application's identity.
    std::string id() const;
    // The chip text: "#colors" (or "#colours"), "@slack".
    std::string tag() const;
    std::string displayName() const;
    bool matches(const ClipItem& item) const;

    // Kinds compare by filter name, applications by all their fields.
    friend bool operator==(const SearchToken&, const SearchToken&) = default;

private:
    explicit SearchToken(std::variant<SearchFilter, AppFilter> filter) : m_filter(std::move(filter)) {}

    std::variant<SearchFilter, AppFilter> m_filter;
};

}  // namespace vanto

template <>
struct std::hash<vanto::SearchToken> {
    std::size_t operator()(const vanto::SearchToken& token) const noexcept;
};
