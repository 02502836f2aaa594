#include "app/base/paste/PasteKeySender.h"

#include "app/base/paste/PrimarySelectionLoan.h"
#include "app/base/paste/WhileAlive.h"
#include "core/settings/ModifierFlags.h"
#include "platform/KeyInjection.h"
#include "platform/KeyboardLayout.h"

#include <QPointer>

#include <memory>
#include <utility>

namespace vanto {

PasteKeySender::PasteKeySender(PasteServices services, PrimarySelectionLoan* primaryLoan)
    : m_services(services), m_primaryLoan(primaryLoan) {}

PasteKeySender::~PasteKeySender() {
    m_readDeadline.cancel();
}

void PasteKeySender::send(const PasteOptions& options, const std::vector<PasteboardItem>& items,
                          std::function<void(Seen)> sent) {
    if (!options.pasteKey) return sent(Pasteboard::Read::content);
    const PasteKey pasteKey = *options.pasteKey;
    const auto post = [this, pasteKey] {
        const std::uint32_t key = pasteKey.key == PasteKey::Key::v
                                      ? m_services.keyboardLayout.keyCode("v", fallbackVKeyCode, true)
                                      : insertKeyCode;
        std::uint64_t modifiers = 0;
        if (pasteKey.ctrl) modifiers |= ModifierFlags::command;
        if (pasteKey.shift) modifiers |= ModifierFlags::shift;
        m_services.keys.postKeystroke(key, modifiers);
    };
    const std::optional<ClientId> target = options.targetClient;
    if (!pasteKey.pastesPrimarySelection || !m_primaryLoan) {
        // Listening before the key: the destination may read at once.
        whenClipboardRead(target, std::move(sent));
        return post();
    }
    // The primary selection is borrowed for this one paste: the user's own comes back once the destination has
    // read it.
    const Pasteboard::ReaderTest readers = lentItemReaders(items, target);
    m_primaryLoan->lend(PasteboardTargets::representations(items), readers, [this, post, target, sent](bool lent) {
        // The key would paste something else.
        if (!lent) {
            m_primaryLoan->giveBack();
            return sent(std::nullopt);
        }
        post();
        m_primaryLoan->giveBackAfterRead(
            [this, target](Pasteboard::WindowId reader) { return isDestination(reader, target); }, readLimit, sent);
    });
}

bool PasteKeySender::isDestination(Pasteboard::WindowId reader, std::optional<ClientId> destination) {
    return !destination || m_services.workspace.clientOwning(reader) == destination;
}

Pasteboard::ReaderTest PasteKeySender::lentItemReaders(const std::vector<PasteboardItem>& items,
                                                       std::optional<ClientId> destination) {
    if (!PasteboardTargets::holdProtectedItem(items)) return {};
    // Asked while the selection serves a request, which may outlast the sender.
    return [self = QPointer<PasteKeySender>(this), destination](Pasteboard::WindowId reader) {
        return self && destination && self->isDestination(reader, destination);
    };
}

void PasteKeySender::whenClipboardRead(std::optional<ClientId> destination, std::function<void(Seen)> done) {
    // A reader looks for what it takes first; what it takes, if anything, comes next.
    auto looked = std::make_shared<bool>(false);
    // Ends the wait once, by a read or the deadline.
    const auto finish = [this, done](Seen seen) {
        m_readDeadline.cancel();
        // Drops the handler that may be calling, with its copy of `done`.
        m_services.pasteboard.setOnRead({});
        done(seen);
    };
    m_services.pasteboard.setOnRead([self = QPointer<PasteKeySender>(this), destination, looked, finish](
                                        Pasteboard::WindowId reader, Pasteboard::Read read) {
        if (!self || !self->isDestination(reader, destination)) return;
        if (read == Pasteboard::Read::looked) {
            *looked = true;
            return;
        }
        const auto end = finish;
        end(Pasteboard::Read::content);
    });
    m_readDeadline.cancel();
    m_readDeadline = m_services.scheduler.after(readLimit, whileAlive(this, [finish, looked] {
                                                    finish(*looked ? Seen(Pasteboard::Read::looked) : std::nullopt);
                                                }));
}

}  // namespace vanto
