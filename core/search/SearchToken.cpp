#include "core/search/SearchToken.h"

namespace vanto {

std::string SearchToken::id() const {
    if (const AppFilter* app = appFilter()) return "@" + app->id();
    return "#" + kindFilter()->name;
}

std::string SearchToken::tag() const {
    if (const AppFilter* app = appFilter()) return app->tag();
    return kindFilter()->tag();
}

std::string SearchToken::displayName() const {
    if (const AppFilter* app = appFilter()) return app->name;
    return kindFilter()->displayName();
}

bool SearchToken::matches(const ClipItem& item) const {
    if (const AppFilter* app = appFilter()) return app->matches(item);
    return kindFilter()->matches(item);
}

}  // namespace vanto

std::size_t std::hash<vanto::SearchToken>::operator()(const vanto::SearchToken& token) const noexcept {
    if (const vanto::AppFilter* app = token.appFilter()) return 1 + 31 * std::hash<vanto::AppFilter>()(*app);
    return 31 * std::hash<vanto::SearchFilter>()(*token.kindFilter());
}
