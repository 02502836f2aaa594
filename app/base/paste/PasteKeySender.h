#pragma once

#include "app/base/paste/PasteOptions.h"
#include "app/base/paste/PasteServices.h"
#include "app/base/paste/PasteboardItem.h"
#include "core/support/Clock.h"
#include "core/support/Scheduler.h"
#include "platform/Pasteboard.h"
#include "platform/Workspace.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace vanto {

class PrimarySelectionLoan;

// Sends the destination's paste key and learns what the destination read of what it pastes: Ctrl+V, or the
// terminal's own key, lending the items to the primary selection first where that key pastes from there. Only the
// destination's reads count: another client's (a selection-sync tool's) says nothing of the paste. Main thread only.
class PasteKeySender : public QObject {
public:
    // How long a paste waits for the destination to read what the key pastes (a slow terminal, on a loaded machine,
    // takes seconds); unread by then, it was not pasted. An item lent to the primary selection stays there as long.
    static constexpr Seconds readLimit{5.0};
    // The stored key code of "v" on an ANSI keyboard, used when the layout has no "v".
    static constexpr std::uint32_t fallbackVKeyCode = 9;
    // The stored key code of Insert (the Help key's place), for terminals that paste with Shift+Insert.
    static constexpr std::uint32_t insertKeyCode = 114;

    // `primaryLoan`, where the primary selection is lent at all, must outlive the sender.
    PasteKeySender(PasteServices services, PrimarySelectionLoan* primaryLoan);
    ~PasteKeySender() override;

    // What the destination read of a paste within `readLimit`: the content, only a look for what it takes (the target
    // list, or targets not offered), or nothing (none).
    using Seen = std::optional<Pasteboard::Read>;
    // Sends the paste key of `options`, then `sent`, which learns what the destination read of what the key pastes.
    // `items` are lent to the primary selection first where the key pastes from there; when they could not be lent,
    // no key is sent and nothing was read.
    void send(const PasteOptions& options, const std::vector<PasteboardItem>& items, std::function<void(Seen)> sent);

    // Whether the client that read what we offer, asking with this window, is the destination (any client where the
    // destination is not known).
    bool isDestination(Pasteboard::WindowId reader, std::optional<ClientId> destination);
    // Who may be handed `items` lent to the primary selection, where any client may ask: anyone for an ordinary item;
    // for a protected one the destination's client alone, so nobody when that client is unknown.
    Pasteboard::ReaderTest lentItemReaders(const std::vector<PasteboardItem>& items,
                                           std::optional<ClientId> destination);

private:
    // Calls `done` at the destination's first read of the clipboard's content, or after `readLimit` with what it read
    // until then.
    void whenClipboardRead(std::optional<ClientId> destination, std::function<void(Seen)> done);

    PasteServices m_services;
    PrimarySelectionLoan* m_primaryLoan;
    ScheduledCall m_readDeadline;
};

}  // namespace vanto
