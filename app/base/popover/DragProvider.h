#pragma once

#include "core/model/ClipItem.h"

#include <QMimeData>

#include <memory>

namespace vanto {

class ClipHistory;
class ItemFormats;
class TemporaryFiles;

// What a drop of an item dragged out of the panel receives. Each reference must outlive it.
class DragProvider {
public:
    DragProvider(ClipHistory& history, ItemFormats& formats, TemporaryFiles& temporaryFiles);

    // Its chosen format's or its own text, a link as a URL, a file as its URL, media kept in the history as its
    // bytes and as a temporary file; nothing for a protected item.
    std::unique_ptr<QMimeData> provide(const ClipItem& item);

private:
    // Media kept only in the history: its bytes, read now, and a temporary copy.
    std::unique_ptr<QMimeData> mediaFromHistory(const Uuid& id, const MediaInfo& media);

    ClipHistory& m_history;
    ItemFormats& m_formats;
    TemporaryFiles& m_temporaryFiles;
};

}  // namespace vanto
