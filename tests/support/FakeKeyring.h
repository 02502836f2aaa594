#pragma once

#include "core/store/Keyring.h"

#include <map>
#include <optional>
#include <string>
#include <utility>

namespace vanto::testing {

// An in-memory keyring that tests can lock, take away, and fill with items of any form.
class FakeKeyring : public Keyring {
public:
    struct Item {
        Bytes secret;
        std::string label;
    };

    std::optional<Bytes> load(std::string_view service, std::string_view account, bool mayPrompt) override;
    void add(const Bytes& secret, std::string_view service, std::string_view account, std::string_view label,
             bool mayPrompt) override;
    void remove(std::string_view service, std::string_view account, bool mayPrompt) override;

    // A locked keyring refuses every call without `mayPrompt`; with it, the prompt unlocks it when
    // `setPromptUnlocks(true)` (the user typed the password), else it is dismissed.
    void setLocked(bool locked) { m_locked = locked; }
    void setPromptUnlocks(bool unlocks) { m_promptUnlocks = unlocks; }
    // An unreachable keyring refuses every call.
    void setReachable(bool reachable) { m_reachable = reachable; }

    // Places an item directly, as another program could.
    void put(std::string_view service, std::string_view account, Bytes secret, std::string label = "");
    std::optional<Item> item(std::string_view service, std::string_view account) const;
    int promptCount() const { return m_promptCount; }
    int addCount() const { return m_addCount; }

private:
    using Key = std::pair<std::string, std::string>;

    // Throws what a locked or unreachable keyring answers; prompts when allowed.
    void requireAccess(bool mayPrompt);

    std::map<Key, Item> m_items;
    bool m_locked = false;
    bool m_promptUnlocks = false;
    bool m_reachable = true;
    int m_promptCount = 0;
    int m_addCount = 0;
};

}  // namespace vanto::testing
