#include "app/base/paste/ClipboardWriter.h"

#include "app/base/capture/PasteboardMonitor.h"
#include "app/base/paste/WhileAlive.h"
#include "core/classify/PasteboardMarker.h"
#include "core/paste/ClipboardChange.h"
#include "platform/Pasteboard.h"

#include <utility>

namespace vanto {

ClipboardWriter::ClipboardWriter(Pasteboard& pasteboard, PasteboardMonitor& monitor, Scheduler& scheduler)
    : m_pasteboard(pasteboard),
      m_monitor(monitor),
      m_secretClear(pasteboard, scheduler, [this](std::int64_t changeCount) {
          m_lastWriteChangeCount = changeCount;
          m_monitor.ignoreCurrentChange();
      }) {}

void ClipboardWriter::write(std::vector<PasteboardItem> items, bool transient, std::function<void(bool)> done) {
    const std::string_view source = sourceIdentifier;
    for (PasteboardItem& item : items) {
        if (transient) item.set(PasteboardMarker::transient, {});
        item.setString(PasteboardMarker::source, source);
    }
    // A copy made a moment ago is recorded before it is overwritten.
    m_monitor.pollNow(whileAlive(this, [this, items = std::move(items), done] {
        const bool written = m_pasteboard.write(PasteboardTargets::representations(items));
        m_lastWriteChangeCount = m_pasteboard.changeCount();
        m_monitor.ignoreCurrentChange();
        m_secretClear.wrote(m_lastWriteChangeCount, PasteboardTargets::holdProtectedItem(items));
        done(written);
    }));
}

bool ClipboardWriter::someoneCopiedSinceLastWrite() {
    return ClipboardChange::someoneCopied(m_pasteboard.changeCount(), m_lastWriteChangeCount);
}

}  // namespace vanto
