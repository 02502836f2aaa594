#pragma once

#include "app/base/paste/PasteOptions.h"
#include "app/base/paste/PasteReport.h"
#include "app/base/paste/PasteboardItem.h"
#include "app/base/paste/SecretClear.h"
#include "core/model/ClipItem.h"
#include "core/paste/PasteReadiness.h"
#include "core/paste/SmartPaste.h"
#include "core/support/Clock.h"
#include "core/support/Scheduler.h"

#include <QObject>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vanto {

class AccessibilityPermission;
class AppSettings;
class ClipHistory;
class KeyInjection;
class KeyboardLayout;
class Pasteboard;
class PasteboardMonitor;
class PrimarySelectionLoan;
class TemporaryFiles;
class Workspace;

// Writes history items back to the clipboard and pastes them into the application that was in front when the
// panel opened.
//
// Every write follows the monitor's change-count protocol (a poll right before, the new count handed to the
// monitor right after) and carries the source marker. A paste then waits until the keyboard is free (an X11
// keystroke cannot carry its own modifiers: a held Shift would turn Ctrl+V into Ctrl+Shift+V) and the destination
// has the focus again, decides with PasteReadiness, and sends the destination's paste key: Ctrl+V, the terminal's
// own key (lending the item to the primary selection for that one paste where that key pastes from there), or none
// where the terminal's key is not known, which only copies. A protected item pasted or copied alone is taken off the
// clipboard again after its lifetime unless something else was copied meanwhile; staged items and pastes of several
// items are left as they are.
//
// Operations run one at a time in call order, so that one that is waiting cannot have its clipboard content
// replaced by the next before its keystroke lands. Each ends in its callback. Main thread only.
class Paster : public QObject {
public:
    // The longest wait for the destination to take the keys back before the checks (the whole of it where the
    // destination is not known).
    static constexpr Seconds keystrokeDelay{0.06};
    static constexpr Seconds modifierReleaseLimit{1.0};
    static constexpr Seconds focusReturnLimit{0.4};
    // Between the parts of a paste of several items in a row.
    static constexpr Seconds sequenceStepDelay{0.3};
    // How long a paste waits for the destination to read what the key pastes (a slow terminal, on a loaded machine,
    // takes seconds); unread by then, it was not pasted. An item lent to the primary selection stays there as long.
    static constexpr Seconds readLimit{5.0};
    // After a paste that smart paste changed, the clipboard holds the item as copied again this long after the
    // destination's last read of it (a reader asks for its targets one after another, at once), or at `readLimit`
    // where it read nothing.
    static constexpr Seconds restoreDelay{0.1};
    // The stored key code of "v" on an ANSI keyboard, used when the layout has no "v".
    static constexpr std::uint32_t fallbackVKeyCode = 9;
    // The stored key code of Insert (the Help key's place), for terminals that paste with Shift+Insert.
    static constexpr std::uint32_t insertKeyCode = 114;
    // Written under the source marker on every write.
    static constexpr std::string_view sourceIdentifier = "app.vanto.Vanto";

    // The outside services; all must outlive the paster.
    struct Services {
        Pasteboard& pasteboard;
        Workspace& workspace;
        KeyInjection& keys;
        KeyboardLayout& keyboardLayout;
        AccessibilityPermission& accessibility;
        TemporaryFiles& temporaryFiles;
        Clock& clock;
        Scheduler& scheduler;
        // This application's process.
        std::int64_t ownProcess = 0;
        // The primary selection, for the terminals that paste from it; none leaves it alone.
        Pasteboard* primarySelection = nullptr;
    };

    // `history`, `monitor` and `settings` must outlive the paster.
    Paster(ClipHistory& history, PasteboardMonitor& monitor, const AppSettings& settings, Services services,
           QObject* parent = nullptr);
    ~Paster() override;

    // Writes the item, moves it to the top of the history and sends the paste key when the destination is ready.
    void paste(const ClipItem& item, const PasteOptions& options, std::function<void(PasteReport)> done = {});
    // Pastes several items at once: one joined text, one write of every file, or their parts one after another
    // (media among texts). Every given item moves to the top when something is written.
    void pasteAll(const std::vector<ClipItem>& items, const PasteOptions& options,
                  std::function<void(PasteReport)> done = {});
    // Writes the item and moves it to the top, without pasting.
    void copy(const ClipItem& item, const PasteOptions& options, std::function<void()> done = {});
    // Writes the item marked as transient (the next item of Paste in Order), and lends it to the primary selection
    // where the paste key reads that; `done` learns whether it was written. It stays until the user pastes it,
    // however long that takes.
    void stage(const ClipItem& item, const PasteOptions& options, std::function<void(bool)> done = {});
    // No item waits to be pasted any more: the primary selection goes back to what it held.
    void endStaging();
    // Writes the item normally (the last item of Paste in Order), without touching the history.
    void leaveOnClipboard(const ClipItem& item, const PasteOptions& options, std::function<void()> done = {});

    // Another client wrote to the clipboard after our last write or clear (true before the first write).
    bool someoneCopiedSinceLastWrite();
    // The monitor's outside-change callback; none removes it.
    void observeOutsideCopies(std::function<void()> handler);
    // The screen locks or Vanto quits: a protected item that we put on the clipboard goes at once (and once more
    // after the operations already asked for, whose writes may still come), unless something was written since.
    void clearProtectedItem();

    // The recognised text of a visual media item, trimmed; none when empty or for other items.
    static std::optional<std::string> imageText(const ClipItem& item);

private:
    struct Built {
        std::vector<PasteboardItem> items;
        bool changed = false;
    };
    using BuiltCallback = std::function<void(std::optional<Built>)>;
    // What one write of a paste in a row puts on the clipboard: a text, or one item's representations (all the
    // files of a group: X11 holds one item).
    struct Part {
        std::vector<PasteboardItem> items;
    };
    using Operation = std::function<void(std::function<void()> finished)>;

    void enqueue(Operation operation);
    void runNext();

    // Item construction.
    void pasteboardItems(const ClipItem& item, const PasteOptions& options, BuiltCallback done);
    void pasteboardItem(const ClipItem& item, const PasteOptions& options, BuiltCallback done);
    void addText(PasteboardItem& pasteboardItem, const RichText& text, bool isCode, const PasteOptions& options,
                 bool& changed);
    void addImage(const ClipItem& item, const PasteOptions& options, BuiltCallback done);
    std::optional<SmartPaste::Result> smartPaste(std::string_view text, bool isCode, const PasteOptions& options);
    std::string paths(const std::vector<std::string>& paths, const PasteOptions& options) const;
    // The items of several files carry the paths of them all as one text where each carried its own (X11 holds one
    // item: the first one's text would stand for all).
    void joinPaths(std::vector<PasteboardItem>& items, const PasteOptions& options) const;
    // The texts of a paste of several items: as plain text (`skippedImage` set for media without text or file),
    // and for the batch plan (raising `changed` when a format or smart paste changed the text).
    std::optional<std::string> plainBatchText(const ClipItem& item, const PasteOptions& options, bool& skippedImage);
    std::optional<std::string> batchText(const ClipItem& item, const PasteOptions& options, bool& changed);
    // Builds each item's pasteboard items, in order.
    using BuiltEachCallback = std::function<void(std::vector<std::optional<Built>>)>;
    void pasteboardItemsOfEach(std::vector<ClipItem> items, const PasteOptions& options, BuiltEachCallback done,
                               std::vector<std::optional<Built>> built = {});

    // Delivery.
    // Writes the item as copied, in turn with the other operations, and clears it later where it is protected;
    // `done` learns whether it was written.
    void writeAlone(const ClipItem& item, const PasteOptions& options, std::function<void(bool)> done);
    void write(std::vector<PasteboardItem> items, bool transient, std::function<void(bool)> done);
    // Writes the items (marked transient where they are a rewrite for this paste alone) and pastes them; `done`
    // learns the outcome and what the destination did not take.
    using ReportCallback = std::function<void(PasteReport)>;
    void deliver(std::vector<PasteboardItem> items, std::vector<Uuid> ids, const PasteOptions& options, bool transient,
                 ReportCallback done);
    void deliverText(const std::string& text, std::vector<Uuid> ids, const PasteOptions& options, ReportCallback done);
    void deliverSequentially(std::vector<Part> parts, std::vector<Uuid> ids, const PasteOptions& options,
                             ReportCallback done);
    void sendPart(std::shared_ptr<const std::vector<Part>> parts, std::size_t index, const PasteOptions& options,
                  ReportCallback done);
    void moveToTop(const std::vector<Uuid>& ids);
    void readiness(const PasteOptions& options, std::function<void(PasteReadiness)> done);
    bool hasFocus(std::int64_t target);
    bool isInFront(std::int64_t target);
    // Calls `done` once `holds`, asked now and at each focus change the workspace reports for the target, or after
    // `limit`.
    void whenFocus(std::int64_t target, Seconds limit, std::function<bool()> holds, std::function<void()> done);
    PasteReadiness check(const PasteOptions& options);
    // What the destination read of a paste within `readLimit`: the content, only a look for what it takes (the target
    // list, or targets not offered), or nothing (none).
    using Seen = std::optional<Pasteboard::Read>;
    // Sends the destination's paste key, then `sent`, which learns what the destination read of what the key pastes
    // (another client's read, a selection-sync tool's, does not count). `items` are lent to the primary selection
    // first where the key pastes from there; when they could not be lent, no key is sent and nothing was read.
    void sendPasteKey(const PasteOptions& options, const std::vector<PasteboardItem>& items,
                      std::function<void(Seen)> sent);
    // Whether the client that read what we offer, asking with this window, is the destination (any client where the
    // destination is not known).
    bool isDestination(Pasteboard::WindowId reader, std::optional<ClientId> destination);
    // Who may be handed `items` lent to the primary selection, where any client may ask: anyone for an ordinary item;
    // for a protected one the destination's client alone, so nobody when that client is unknown.
    Pasteboard::ReaderTest lentItemReaders(const std::vector<PasteboardItem>& items,
                                           std::optional<ClientId> destination);
    // Calls `done` at the destination's first read of the clipboard's content, or after `readLimit` with what it read
    // until then.
    void whenClipboardRead(std::optional<ClientId> destination, std::function<void(Seen)> done);
    // Writes the text item as copied again, unless anything is written meanwhile: `restoreDelay` after the
    // destination's last read of what the paste wrote where it read it (one has just happened), else at once (its
    // read's deadline has passed, and a late reader gets the copy). The smart-pasted text was for that paste alone,
    // and an ordinary Ctrl+V later is never changed.
    void restoreCopy(const RichText& text, std::optional<ClientId> destination, bool wasRead);
    // Clears what the last write put on the clipboard after the protected lifetime, unless anything is written
    // meanwhile.
    void clearLaterIfProtected(const ClipItem& item);

    ClipHistory& m_history;
    PasteboardMonitor& m_monitor;
    const AppSettings& m_settings;
    Services m_services;

    // The clipboard's change count right after our last write or clear.
    std::int64_t m_lastWriteChangeCount = -1;
    SecretClear m_secretClear;
    ScheduledCall m_restore;
    ScheduledCall m_readDeadline;
    std::deque<Operation> m_operations;
    bool m_isRunning = false;
    std::unique_ptr<PrimarySelectionLoan> m_primaryLoan;
};

}  // namespace vanto
