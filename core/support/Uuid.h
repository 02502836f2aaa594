#pragma once

#include <array>
#include <cstdint>
#include <cstring>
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
        // The bytes are random already: fold the two halves together.
        std::uint64_t high, low;
        std::memcpy(&high, uuid.bytes.data(), 8);
        std::memcpy(&low, uuid.bytes.data() + 8, 8);
        return static_cast<std::size_t>(high ^ (low * 0x9E3779B97F4A7C15ull));
    }
};
