#pragma once

#include "core/model/Bytes.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace vanto {

// Plain text with the RTF and HTML data copied beside it.
struct RichText {
    std::string plain{};
    std::optional<Bytes> rtf{};
    std::optional<Bytes> html{};

    // RTF or HTML is present (an empty buffer counts).
    bool hasRichRepresentation() const { return rtf.has_value() || html.has_value(); }

    friend bool operator==(const RichText& a, const RichText& b);
};

}  // namespace vanto

template <>
struct std::hash<vanto::RichText> {
    std::size_t operator()(const vanto::RichText& text) const noexcept;
};
