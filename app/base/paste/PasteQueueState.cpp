#include "app/base/paste/PasteQueueState.h"

namespace vanto {

void PasteQueueState::setSequence(PasteSequence<ClipItem> sequence) {
    m_sequence = std::move(sequence);
    emit sequenceChanged();
}

std::optional<ClipItem> PasteQueueState::advanceSequence() {
    std::optional<ClipItem> next = m_sequence.advance();
    emit sequenceChanged();
    return next;
}

void PasteQueueState::setIsDone(bool isDone) {
    if (m_isDone == isDone) return;
    m_isDone = isDone;
    emit isDoneChanged();
}

void PasteQueueState::setTextOverrides(TextOverrides overrides) {
    if (m_textOverrides == overrides) return;
    m_textOverrides = std::move(overrides);
    emit textOverridesChanged();
}

}  // namespace vanto
