#pragma once

#include "core/store/Keyring.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace vanto::testing {

// An in-memory keyring that tests can lock, take away, and fill with items of any form. Safe to call from several
// threads, as the application's store openings and unlock prompts do.
class FakeKeyring : public Keyring {
public:
    struct Item {
        Bytes secret;
        std::string label;
    };

    FakeKeyring() = default;
    // Starts over as the other keyring stands (items, state and counts).
    FakeKeyring& operator=(FakeKeyring&& other);

    std::optional<Bytes> load(std::string_view service, std::string_view account, bool mayPrompt) override;
    void add(const Bytes& secret, std::string_view service, std::string_view account, std::string_view label,
             bool mayPrompt) override;
    void remove(std::string_view service, std::string_view account, bool mayPrompt) override;
    // The prompt of a locked keyring: it stays open while prompts are held, then unlocks the keyring when
    // `setPromptUnlocks(true)` (the user typed the password), else it is dismissed, even when the keyring was
    // unlocked another way meanwhile.
    void unlock(std::string_view service, std::string_view account) override;

    // A locked keyring refuses every call without `mayPrompt`; with it, the prompt (as unlock()'s) unlocks it when
    // `setPromptUnlocks(true)` (the user typed the password), else it is dismissed.
    void setLocked(bool locked);
    void setPromptUnlocks(bool unlocks);
    // An unreachable keyring refuses every call.
    void setReachable(bool reachable);
    // Keeps prompts open until released.
    void holdPrompts(bool holds);
    bool isPromptOpen() const;

    // Places an item directly, as another program could.
    void put(std::string_view service, std::string_view account, Bytes secret, std::string label = "");
    std::optional<Item> item(std::string_view service, std::string_view account) const;
    int promptCount() const;
    int addCount() const;

private:
    using Key = std::pair<std::string, std::string>;

    // Throws what a locked or unreachable keyring answers; prompts when allowed.
    void requireAccess(std::unique_lock<std::mutex>& lock, bool mayPrompt);
    // Counts a prompt and waits while prompts are held; then unlocks, or throws `promptDismissed`.
    void prompt(std::unique_lock<std::mutex>& lock);

    mutable std::mutex m_mutex;
    std::condition_variable m_promptReleased;
    std::map<Key, Item> m_items;
    bool m_locked = false;
    bool m_holdsPrompts = false;
    bool m_isPromptOpen = false;
    bool m_promptUnlocks = false;
    bool m_reachable = true;
    int m_promptCount = 0;
    int m_addCount = 0;
};

}  // namespace vanto::testing
