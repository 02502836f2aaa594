/*
 * Builds clipboard items for search tests, along with a language setting that lasts for one scope.
 * The builders return a ClipItem by value, with content and key made from their arguments;
 * secret() takes none. from() and pinned() take an item by value, change it and hand it back, so
 * calls nest, as in pinned(text("a")), and an item passed by name keeps its own state.
 */
#pragma once

#include "core/model/ClipItem.h"
#include "core/search/SearchFilter.h"

#include <optional>
#include <string>
#include <vector>

namespace vanto::testing {

inline ClipItem text(std::string plain) {
    // Made before plain is moved: the members below are initialised in the order written, so
    // content takes the string first and a key built from it after that would lose the text.
    std::string key = "text:" + plain;
    return ClipItem{.content = ClipContent::text({.plain = std::move(plain)}), .contentKey = std::move(key)};
}

inline ClipItem code(std::string plain) {
    std::string key = "code:" + plain;
    return ClipItem{.content = ClipContent::code({.plain = std::move(plain)}), .contentKey = std::move(key)};
}

inline ClipItem link(std::string url) {
    std::string key = "link:" + url;
    return ClipItem{.content = ClipContent::link(std::move(url)), .contentKey = std::move(key)};
}

inline ClipItem color(int red, int green, int blue) {
    return ClipItem{.content = ClipContent::color(ColorValue::fromRGB8(red, green, blue)),
                    .contentKey = "color:" + std::to_string(red) + "," + std::to_string(green)};
}

inline ClipItem image(std::string name, MediaInfo::Art art = MediaInfo::Art::window) {
    std::string key = "image:" + name;
    return ClipItem{.content = ClipContent::media({.name = std::move(name), .art = art}), .contentKey = std::move(key)};
}

// Same content type as image(); only the document art and the key prefix set the two apart.
inline ClipItem file(std::string name) {
    std::string key = "file:" + name;
    return ClipItem{.content = ClipContent::media({.name = std::move(name), .art = MediaInfo::Art::document}),
                    .contentKey = std::move(key)};
}

inline ClipItem secret() {
    // A random key at each call keeps two secrets in one list from sharing a key.
    return ClipItem{.content = ClipContent::secret({.maskedLabel = "••••", .value = "hunter2"}),
                    .contentKey = "secret:" + Uuid::random().text()};
}

// The item as copied from an application.
inline ClipItem from(ClipItem item, std::optional<std::string> appName, std::optional<std::string> bundleID = {}) {
    item.sourceAppName = std::move(appName);
    item.sourceBundleID = std::move(bundleID);
    return item;
}

inline ClipItem pinned(ClipItem item) {
    item.isPinned = true;
    item.pinOrder = 1;
    return item;
}

inline std::vector<Uuid> idsOf(const std::vector<ClipItem>& items) {
    std::vector<Uuid> ids;
    for (const ClipItem& item : items) ids.push_back(item.id);
    return ids;
}

// Sets the preferred language for one test and puts it back.
class PreferredLanguage {
public:
    explicit PreferredLanguage(std::string language) { SearchFilter::setPreferredLanguage(std::move(language)); }
    ~PreferredLanguage() { SearchFilter::setPreferredLanguage(""); }
    // Not copyable: the end of a copy would reset the language while the first object is still in
    // scope.
    PreferredLanguage(const PreferredLanguage&) = delete;
    PreferredLanguage& operator=(const PreferredLanguage&) = delete;
};

}  // namespace vanto::testing
