#pragma once

#include "app/base/paste/PasteboardItem.h"
#include "app/base/paste/SecretClear.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace vanto {

class Pasteboard;
class PasteboardMonitor;
class Scheduler;

// Puts what a paste writes on the clipboard, by the monitor's change-count protocol: the monitor polls right before
// (a copy made a moment ago is recorded before it is overwritten) and is told to skip the change the write makes.
// Every write carries the source marker. It keeps what a protected item written there needs to be taken off again
// (`secretClear`). Main thread only.
class ClipboardWriter : public QObject {
public:
    // Written under the source marker on every write.
    static constexpr std::string_view sourceIdentifier = "app.vanto.Vanto";

    // All must outlive the writer.
    ClipboardWriter(Pasteboard& pasteboard, PasteboardMonitor& monitor, Scheduler& scheduler);

    // Writes the items, marked transient where no clipboard manager is to record them; `done` learns whether they
    // were written.
    void write(std::vector<PasteboardItem> items, bool transient, std::function<void(bool)> done);
    // The clipboard's change count right after our last write or clear; -1 before the first.
    std::int64_t lastWriteChangeCount() const { return m_lastWriteChangeCount; }
    // Another client wrote to the clipboard after our last write or clear (true before the first write).
    bool someoneCopiedSinceLastWrite();
    // Clears a protected item of our last write, later or at once.
    SecretClear& secretClear() { return m_secretClear; }

private:
    Pasteboard& m_pasteboard;
    PasteboardMonitor& m_monitor;
    std::int64_t m_lastWriteChangeCount = -1;
    SecretClear m_secretClear;
};

}  // namespace vanto
