#include "core/store/SymmetricKey.h"

#include <openssl/rand.h>

#include <algorithm>
#include <stdexcept>

namespace vanto {

SymmetricKey SymmetricKey::random() {
    SymmetricKey key;
    if (RAND_bytes(key.bytes.data(), static_cast<int>(key.bytes.size())) != 1)
        throw std::runtime_error("no random bytes available");
    return key;
}

std::optional<SymmetricKey> SymmetricKey::fromBytes(std::span<const std::uint8_t> raw) {
    if (raw.size() != byteCount) return std::nullopt;
    SymmetricKey key;
    std::copy(raw.begin(), raw.end(), key.bytes.begin());
    return key;
}

}  // namespace vanto
