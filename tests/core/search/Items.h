#pragma once

#include "core/model/ClipItem.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vanto::testing {

inline std::vector<std::uint8_t> bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

inline ClipItem textItem(std::string text) {
    std::string key = "text:" + text;
    return ClipItem{.content = ClipContent::text({.plain = std::move(text)}), .contentKey = std::move(key)};
}

inline ClipItem imageItem(std::string name, std::optional<std::string> liveText) {
    ClipItem item{.content = ClipContent::media({.name = name, .art = MediaInfo::Art::photo}),
                  .contentKey = "image:" + name};
    item.liveText = std::move(liveText);
    return item;
}

}  // namespace vanto::testing
