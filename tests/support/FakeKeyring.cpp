#include "tests/support/FakeKeyring.h"

namespace vanto::testing {

std::optional<Bytes> FakeKeyring::load(std::string_view service, std::string_view account, bool mayPrompt) {
    requireAccess(mayPrompt);
    const std::optional<Item> found = item(service, account);
    if (!found) return std::nullopt;
    return found->secret;
}

void FakeKeyring::add(const Bytes& secret, std::string_view service, std::string_view account, std::string_view label,
                      bool mayPrompt) {
    requireAccess(mayPrompt);
    ++m_addCount;
    Key key{std::string(service), std::string(account)};
    if (m_items.count(key)) throw KeychainError::unexpectedStatus(KeyringStatus::duplicateItem);
    m_items[key] = Item{secret, std::string(label)};
}

void FakeKeyring::remove(std::string_view service, std::string_view account, bool mayPrompt) {
    requireAccess(mayPrompt);
    m_items.erase(Key{std::string(service), std::string(account)});
}

void FakeKeyring::put(std::string_view service, std::string_view account, Bytes secret, std::string label) {
    m_items[Key{std::string(service), std::string(account)}] = Item{std::move(secret), std::move(label)};
}

std::optional<FakeKeyring::Item> FakeKeyring::item(std::string_view service, std::string_view account) const {
    const auto found = m_items.find(Key{std::string(service), std::string(account)});
    if (found == m_items.end()) return std::nullopt;
    return found->second;
}

void FakeKeyring::requireAccess(bool mayPrompt) {
    if (!m_reachable) throw KeychainError::unexpectedStatus(KeyringStatus::notAvailable);
    if (!m_locked) return;
    if (!mayPrompt) throw KeychainError::unexpectedStatus(KeyringStatus::locked);
    ++m_promptCount;
    if (!m_promptUnlocks) throw KeychainError::unexpectedStatus(KeyringStatus::promptDismissed);
    m_locked = false;
}

}  // namespace vanto::testing
