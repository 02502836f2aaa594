#pragma once

#include "core/store/Keyring.h"

namespace vanto {

// The Keyring over the desktop's Secret Service (GNOME Keyring, KWallet, KeePassXC) through libsecret. Items use
// the schema "app.vanto.Vanto.Key" with the attributes "service" and "account", live in the default collection
// and hold their bytes as "application/octet-stream".
//
// Unlike the Secret Service's own conventions, an item is never replaced, and "not found" is reported only when
// the collection that would hold the item is reachable and unlocked: a locked or missing keyring is an error, so
// that a new key is never made while the old one is merely out of reach.
class SecretServiceKeyring : public Keyring {
public:
    std::optional<Bytes> load(std::string_view service, std::string_view account, bool mayPrompt) override;
    void add(const Bytes& secret, std::string_view service, std::string_view account, std::string_view label,
             bool mayPrompt) override;
    void remove(std::string_view service, std::string_view account, bool mayPrompt) override;
    void unlock(std::string_view service, std::string_view account) override;
};

}  // namespace vanto
