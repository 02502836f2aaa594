#pragma once

#include "core/model/Bytes.h"
#include "core/store/SymmetricKey.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace vanto {

// AES-256-GCM in the stored combined form: the 12-byte nonce, the ciphertext (as long as the plaintext), then the
// 16-byte tag. No additional authenticated data.
namespace SealedBox {

inline constexpr std::size_t nonceSize = 12;
inline constexpr std::size_t tagSize = 16;
// A sealed value is this much longer than its plaintext.
inline constexpr std::size_t overhead = nonceSize + tagSize;

// Seals under a fresh random nonce. Throws StoreError::corruptRecord() when sealing fails.
Bytes seal(const SymmetricKey& key, std::span<const std::uint8_t> plaintext);
// The plaintext, or none when the value is too short, was sealed under another key or was altered.
std::optional<Bytes> open(const SymmetricKey& key, std::span<const std::uint8_t> sealed);

}  // namespace SealedBox
}  // namespace vanto
