#include "core/store/KeychainKey.h"

namespace vanto::KeychainKey {

namespace {

// The stored key bytes, or none when there is no item; an item of another length throws.
std::optional<Bytes> load(Keyring& keyring, std::string_view service, std::string_view account, bool mayPrompt) {
    std::optional<Bytes> bytes = keyring.load(service, account, mayPrompt);
    if (bytes && bytes->size() != SymmetricKey::byteCount)
        throw KeychainError::unexpectedStatus(KeyringStatus::wrongStoredForm);
    return bytes;
}

}  // namespace

SymmetricKey loadOrCreate(Keyring& keyring, std::string_view service, std::string_view account, bool mayPrompt) {
    if (std::optional<Bytes> bytes = load(keyring, service, account, mayPrompt))
        return *SymmetricKey::fromBytes(*bytes);

    const SymmetricKey key = SymmetricKey::random();
    try {
        keyring.add(Bytes(key.bytes.begin(), key.bytes.end()), service, account, itemLabel, mayPrompt);
    } catch (const KeychainError& error) {
        // Another first start made the key meanwhile (or made one at the same time and was first): use that one.
        if (error.status() != KeyringStatus::duplicateItem) throw;
        if (std::optional<Bytes> bytes = load(keyring, service, account, mayPrompt))
            return *SymmetricKey::fromBytes(*bytes);
        throw;
    }
    return key;
}

bool copyIfMissing(Keyring& keyring, std::string_view from, std::string_view to, bool mayPrompt,
                   std::string_view account) {
    if (load(keyring, to, account, mayPrompt)) return false;
    const std::optional<Bytes> bytes = load(keyring, from, account, mayPrompt);
    if (!bytes) return false;
    keyring.add(*bytes, to, account, itemLabel, mayPrompt);
    return true;
}

void remove(Keyring& keyring, std::string_view service, std::string_view account, bool mayPrompt) {
    keyring.remove(service, account, mayPrompt);
}

}  // namespace vanto::KeychainKey
