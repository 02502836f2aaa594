// Adding items, moving them to the top and updating them.
#include "app/base/history/ClipHistory.h"

#include "core/store/HistoryLimits.h"

#include <malloc.h>

namespace vanto {

namespace {

// The content key of a copy of many files holds all their paths.
bool isLarge(const ClipItem& item) {
    const RichText* text = item.content.asRichText();
    return item.contentKey.size() >= ClipHistory::largeCopyBytes ||
           (text && text->plain.size() >= ClipHistory::largeCopyBytes);
}

}  // namespace

const ClipItem& ClipHistory::add(ClipItem item, Blob blob) {
    const auto repeated = std::find_if(items().begin(), items().end(),
                                       [&](const ClipItem& listed) { return listed.contentKey == item.contentKey; });
    if (repeated != items().end()) {
        // Whoever holds the id (the panel, the paster, enrichment) keeps finding the item.
        item.id = repeated->id;
        if (!item.liveText) item.liveText = repeated->liveText;
        item.pastedFormatID = repeated->pastedFormatID;
        const auto index = repeated - items().begin();
        writeItem(item.id, [&](std::vector<ClipItem>& items) { items.erase(items.begin() + index); });
    }
    // Moved, not copied, from the capture into the list: a copy may hold megabytes.
    const Uuid id = item.id;
    writeItem(id, [&](std::vector<ClipItem>& items) { items.insert(items.begin(), std::move(item)); });
    const ClipItem& added = items().front();
    if (blob) m_blobs.addRecent(id, blob);
    m_persistence.save(added, blob);
    if (items().size() > static_cast<std::size_t>(HistoryLimits::maximumItems) || blob)
        m_persistence.scheduleLimitCheck();
    // Capturing, saving and indexing such a copy frees many megabytes that would otherwise stay with the process.
    if (isLarge(added)) returnMemoryWhenWritten();
    return added;
}

void ClipHistory::returnMemoryWhenWritten() {
    m_memoryReturn.cancel();
    m_memoryReturn = m_scheduler.after(memoryReturnDelay, [this] {
        if (m_searchIndex.isRebuilding()) {
            returnMemoryWhenWritten();
            return;
        }
        if (!hasStore()) {
            ::malloc_trim(0);
            return;
        }
        m_writer.read([](HistoryStore&) {}, [](StoreOutcome<void>) { ::malloc_trim(0); });
    });
}

void ClipHistory::addNotSavedPlaceholder(ClipItem item) {
    const Uuid id = item.id;
    writeItem(id, [&](std::vector<ClipItem>& items) { items.insert(items.begin(), std::move(item)); });
}

void ClipHistory::moveToTop(const Uuid& id) {
    const std::optional<std::size_t> index = indexOf(id);
    if (!index) return;
    ClipItem item;
    writeItem(id, [&](std::vector<ClipItem>& items) {
        const auto at = items.begin() + static_cast<std::ptrdiff_t>(*index);
        item = std::move(*at);
        items.erase(at);
    });
    item.copiedAt = m_clock.now();
    writeItem(id, [&](std::vector<ClipItem>& items) { items.insert(items.begin(), std::move(item)); });
    m_persistence.save(items().front(), nullptr);
}

void ClipHistory::update(const Uuid& id, const std::function<void(ClipItem&)>& edit) {
    const std::optional<std::size_t> index = indexOf(id);
    if (!index) return;
    writeItem(id, [&](std::vector<ClipItem>& items) { edit(items[*index]); });
    m_persistence.save(items()[*index], nullptr);
    // Such a copy is saved and indexed anew (a thumbnail found for its first file).
    if (isLarge(items()[*index])) returnMemoryWhenWritten();
}

void ClipHistory::updateMedia(const Uuid& id, const std::function<void(MediaInfo&)>& edit) {
    update(id, [&](ClipItem& item) {
        if (MediaInfo* media = item.content.asMedia()) edit(*media);
    });
}

void ClipHistory::setPastedFormat(const std::optional<std::string>& formatID, const Uuid& id) {
    const std::optional<std::size_t> index = indexOf(id);
    if (index && items()[*index].pastedFormatID == formatID) return;
    update(id, [&](ClipItem& item) { item.pastedFormatID = formatID; });
}

void ClipHistory::setLiveText(const std::string& text, const Uuid& id) {
    update(id, [&](ClipItem& item) { item.liveText = text; });
}

}  // namespace vanto
