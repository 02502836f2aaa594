/*
 * Building blocks for std::hash specializations: field hashes are mixed one after another, in a
 * fixed order, into a running seed, and optional values and byte buffers are first reduced to one
 * hash each.
 */
#pragma once

#include "core/model/Bytes.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

namespace vanto {

// Folds one more field's hash into a value's hash (the boost recipe).
inline void hashCombine(std::size_t& seed, std::size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

template <typename T>
std::size_t optionalHash(const std::optional<T>& value) {
    // Times 31 plus 1 keeps a present value whose hash is 0 (result 1) apart from an absent one
    // (result 0).
    return value ? std::hash<T>()(*value) * 31 + 1 : 0;
}

inline std::size_t bytesHash(const Bytes& bytes) {
    return std::hash<std::string_view>()(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

inline std::size_t bytesHash(const std::optional<Bytes>& bytes) {
    return bytes ? bytesHash(*bytes) * 31 + 1 : 0;
}

}  // namespace vanto
