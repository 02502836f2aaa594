#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace vanto {

// The 256-bit AES key that seals the history.
struct SymmetricKey {
    static constexpr std::size_t byteCount = 32;

    std::array<std::uint8_t, byteCount> bytes{};

    // A fresh key from the system's random source; throws std::runtime_error when none is available.
    static SymmetricKey random();
    // The key held in exactly 32 bytes; any other length gives none.
    static std::optional<SymmetricKey> fromBytes(std::span<const std::uint8_t> raw);

    friend bool operator==(const SymmetricKey&, const SymmetricKey&) = default;
};

}  // namespace vanto
