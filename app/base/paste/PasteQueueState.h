#pragma once

#include "core/model/ClipItem.h"
#include "core/paste/PasteKey.h"
#include "core/paste/PasteSequence.h"
#include "core/support/Uuid.h"

#include <QObject>

#include <string>
#include <unordered_map>

namespace vanto {

// What the Paste-in-Order panel shows: the queued items and how far the run got. One object serves every run.
// Main thread only.
class PasteQueueState : public QObject {
    Q_OBJECT

public:
    using TextOverrides = std::unordered_map<Uuid, std::string>;

    explicit PasteQueueState(QObject* parent = nullptr) : QObject(parent) {}

    const PasteSequence<ClipItem>& sequence() const { return m_sequence; }
    // Every write is a change.
    void setSequence(PasteSequence<ClipItem> sequence);
    // Counts one more item as pasted and answers the new next item (none once all are pasted).
    std::optional<ClipItem> advanceSequence();

    bool isDone() const { return m_isDone; }
    // Only a different value is a change.
    void setIsDone(bool isDone);

    // The replacement texts of the run, shown in place of the items' own titles.
    const TextOverrides& textOverrides() const { return m_textOverrides; }
    // Only a different map is a change.
    void setTextOverrides(TextOverrides overrides);

    // The key that pastes into the run's destination, which the panel names. Set before the panel shows.
    const PasteKey& pasteKey() const { return m_pasteKey; }
    void setPasteKey(const PasteKey& key) { m_pasteKey = key; }

signals:
    void sequenceChanged();
    void isDoneChanged();
    void textOverridesChanged();

private:
    PasteSequence<ClipItem> m_sequence;
    bool m_isDone = false;
    TextOverrides m_textOverrides;
    PasteKey m_pasteKey;
};

}  // namespace vanto
