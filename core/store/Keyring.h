#pragma once

#include "core/model/Bytes.h"
#include "core/store/KeychainError.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace vanto {

// The status numbers of KeychainError that a Keyring reports.
namespace KeyringStatus {
// The collection is locked and may not be unlocked (no prompt allowed, or the user must first unlock it).
inline constexpr std::int32_t locked = -25308;
// The user dismissed the unlock prompt.
inline constexpr std::int32_t promptDismissed = -128;
// No keyring service answers, or it failed.
inline constexpr std::int32_t notAvailable = -25291;
// An item with that service and account exists already.
inline constexpr std::int32_t duplicateItem = -25299;
// The stored item is not what it should be (for the history key: not 32 bytes).
inline constexpr std::int32_t wrongStoredForm = 0;

// The keyring was locked, its unlock prompt dismissed, or no keyring service answered: a later try may succeed
// once the keyring changes.
constexpr bool isOutOfReach(std::int32_t status) {
    return status == locked || status == promptDismissed || status == notAvailable;
}
}  // namespace KeyringStatus

// The user's keyring: secret items identified by a service and an account. Failures throw KeychainError.
// With `mayPrompt` the keyring may ask the user once to unlock; without it a locked keyring throws `locked`.
class Keyring {
public:
    virtual ~Keyring() = default;

    // The item's secret, or none when a reachable, unlocked keyring holds no such item. Of several such items
    // (made by two processes at once), always the oldest.
    virtual std::optional<Bytes> load(std::string_view service, std::string_view account, bool mayPrompt) = 0;
    // Stores a new item. Never replaces one: an existing item throws `duplicateItem`, and so does an item that
    // another process made at the same time when that one is older (the item made here is then removed again).
    virtual void add(const Bytes& secret, std::string_view service, std::string_view account, std::string_view label,
                     bool mayPrompt) = 0;
    // Deletes the item; a missing item counts as deleted.
    virtual void remove(std::string_view service, std::string_view account, bool mayPrompt) = 0;
    // Asks the user, through the keyring's own prompt, to open what holds or would hold the item: the locked
    // items that match, else the default collection when it is locked, or (asking for its password) when there is
    // none. Returns once the prompt has ended, at once when nothing is locked; throws `promptDismissed` when the
    // user dismissed it. Reads and makes nothing: what the prompt opened is read with a later call.
    virtual void unlock(std::string_view service, std::string_view account) = 0;
};

}  // namespace vanto
