#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vanto {

// A random (version 4) UUID. Its text form is upper-case hexadecimal in groups of 8-4-4-4-12.
struct Uuid {
    std::array<std::uint8_t, 16> bytes{};

    static Uuid random();
    // Accepts either letter case; anything but the 36-character grouped form gives none.
    static std::optional<Uuid> parse(std::string_view text);
    std::string text() const;

    friend bool operator==(const Uuid&, const Uuid&) = default;
    friend auto operator<=>(const Uuid&, const Uuid&) = default;
};

}  // namespace vanto

template <>
struct std::hash<vanto::Uuid> {
    std::size_t operator()(const vanto::Uuid& uuid) const noexcept {
        std::size_t h = 0;
        for (auto b : uuid.bytes) h = h * 131 + b;
        return h;
    }
};
