#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace vanto {

// What a placeholder stands for: a copy too large to keep.
struct NotSaved {
    // The copy was an image; otherwise it was text.
    bool isImage = false;
    std::int64_t byteCount = 0;

    // "Image (1.23 GB)" or "Text (12.3 MB)".
    std::string title() const;

    friend bool operator==(const NotSaved&, const NotSaved&) = default;
};

}  // namespace vanto

template <>
struct std::hash<vanto::NotSaved> {
    std::size_t operator()(const vanto::NotSaved& notSaved) const noexcept {
        return std::hash<std::int64_t>()(notSaved.byteCount) * 2 + (notSaved.isImage ? 1 : 0);
    }
};
