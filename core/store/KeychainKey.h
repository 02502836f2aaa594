#pragma once

#include "core/store/Keyring.h"
#include "core/store/SymmetricKey.h"

#include <string_view>

namespace vanto {

// The history key as one keyring item holding its 32 raw bytes. Every failure throws KeychainError.
namespace KeychainKey {

// The account the application keeps its key under.
inline constexpr std::string_view historyAccount = "history-key";
// The label the item is created with.
inline constexpr std::string_view itemLabel = "Vanto history key";

// The stored key, or a new random key stored first when there is none. When another process stores one at the
// same time, both settle on the same key before either uses it. A stored item that is not 32 bytes throws
// `wrongStoredForm` and is left as it is.
SymmetricKey loadOrCreate(Keyring& keyring, std::string_view service, std::string_view account, bool mayPrompt);

// Copies the key of service `from` to service `to` under the same account, unless `to` has one already (then
// `from` is not read). True only when an item was written; the source is never changed.
bool copyIfMissing(Keyring& keyring, std::string_view from, std::string_view to, bool mayPrompt,
                   std::string_view account = historyAccount);

// Deletes the item; a missing item counts as deleted.
void remove(Keyring& keyring, std::string_view service, std::string_view account, bool mayPrompt);

}  // namespace KeychainKey
}  // namespace vanto
