#include "tests/support/FakeKeyring.h"

namespace vanto::testing {

FakeKeyring& FakeKeyring::operator=(FakeKeyring&& other) {
    const std::scoped_lock lock(m_mutex, other.m_mutex);
    m_items = std::move(other.m_items);
    m_locked = other.m_locked;
    m_holdsPrompts = other.m_holdsPrompts;
    m_isPromptOpen = other.m_isPromptOpen;
    m_promptUnlocks = other.m_promptUnlocks;
    m_reachable = other.m_reachable;
    m_promptCount = other.m_promptCount;
    m_addCount = other.m_addCount;
    return *this;
}

std::optional<Bytes> FakeKeyring::load(std::string_view service, std::string_view account, bool mayPrompt) {
    std::unique_lock lock(m_mutex);
    requireAccess(lock, mayPrompt);
    const auto found = m_items.find(Key{std::string(service), std::string(account)});
    if (found == m_items.end()) return std::nullopt;
    return found->second.secret;
}

void FakeKeyring::add(const Bytes& secret, std::string_view service, std::string_view account, std::string_view label,
                      bool mayPrompt) {
    std::unique_lock lock(m_mutex);
    requireAccess(lock, mayPrompt);
    ++m_addCount;
    Key key{std::string(service), std::string(account)};
    if (m_items.count(key)) throw KeychainError::unexpectedStatus(KeyringStatus::duplicateItem);
    m_items[key] = Item{secret, std::string(label)};
}

void FakeKeyring::remove(std::string_view service, std::string_view account, bool mayPrompt) {
    std::unique_lock lock(m_mutex);
    requireAccess(lock, mayPrompt);
    m_items.erase(Key{std::string(service), std::string(account)});
}

void FakeKeyring::unlock(std::string_view, std::string_view) {
    std::unique_lock lock(m_mutex);
    if (!m_reachable) throw KeychainError::unexpectedStatus(KeyringStatus::notAvailable);
    if (m_locked) prompt(lock);
}

void FakeKeyring::setLocked(bool locked) {
    const std::lock_guard lock(m_mutex);
    m_locked = locked;
}

void FakeKeyring::setPromptUnlocks(bool unlocks) {
    const std::lock_guard lock(m_mutex);
    m_promptUnlocks = unlocks;
}

void FakeKeyring::setReachable(bool reachable) {
    const std::lock_guard lock(m_mutex);
    m_reachable = reachable;
}

void FakeKeyring::holdPrompts(bool holds) {
    {
        const std::lock_guard lock(m_mutex);
        m_holdsPrompts = holds;
    }
    m_promptReleased.notify_all();
}

bool FakeKeyring::isPromptOpen() const {
    const std::lock_guard lock(m_mutex);
    return m_isPromptOpen;
}

int FakeKeyring::promptCount() const {
    const std::lock_guard lock(m_mutex);
    return m_promptCount;
}

int FakeKeyring::addCount() const {
    const std::lock_guard lock(m_mutex);
    return m_addCount;
}

void FakeKeyring::put(std::string_view service, std::string_view account, Bytes secret, std::string label) {
    const std::lock_guard lock(m_mutex);
    m_items[Key{std::string(service), std::string(account)}] = Item{std::move(secret), std::move(label)};
}

std::optional<FakeKeyring::Item> FakeKeyring::item(std::string_view service, std::string_view account) const {
    const std::lock_guard lock(m_mutex);
    const auto found = m_items.find(Key{std::string(service), std::string(account)});
    if (found == m_items.end()) return std::nullopt;
    return found->second;
}

void FakeKeyring::requireAccess(std::unique_lock<std::mutex>& lock, bool mayPrompt) {
    if (!m_reachable) throw KeychainError::unexpectedStatus(KeyringStatus::notAvailable);
    if (!m_locked) return;
    if (!mayPrompt) throw KeychainError::unexpectedStatus(KeyringStatus::locked);
    prompt(lock);
}

void FakeKeyring::prompt(std::unique_lock<std::mutex>& lock) {
    ++m_promptCount;
    m_isPromptOpen = true;
    m_promptReleased.wait(lock, [this] { return !m_holdsPrompts; });
    m_isPromptOpen = false;
    if (!m_promptUnlocks) throw KeychainError::unexpectedStatus(KeyringStatus::promptDismissed);
    m_locked = false;
}

}  // namespace vanto::testing
