#pragma once

#include "core/model/ClipItem.h"

#include <string>

namespace vanto::testing {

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
