#include "app/gui/onboarding/GuideState.h"

namespace vanto {

void GuideState::setDone(bool done) {
    if (m_isDone == done) return;
    m_isDone = done;
    emit changed();
}

void GuideState::setInstruction(const QString& instruction) {
    if (m_instruction == instruction) return;
    m_instruction = instruction;
    emit changed();
}

}  // namespace vanto
