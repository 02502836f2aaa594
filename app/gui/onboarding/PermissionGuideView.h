#pragma once

#include "app/gui/look/PanelSurface.h"

#include <functional>

class QLabel;
class QPushButton;

namespace vanto {

class GuideState;

// The permission guide's card: Vanto's icon, which drags Vanto's desktop entry, beside either the instruction with
// "Back to Vanto" or the "All set" confirmation with "Continue Setup". It follows the state as it changes.
class PermissionGuideView : public PanelSurface {
    Q_OBJECT

public:
    static constexpr qreal cornerRadius = 14;
    static constexpr int textWidth = 220;

    // `state` must outlive the view.
    PermissionGuideView(GuideState& state, std::function<void()> back, std::function<void()> finish,
                        QWidget* parent = nullptr);

    QPushButton* backButton() const { return m_back; }
    QPushButton* finishButton() const { return m_finish; }

private:
    void refresh();

    GuideState& m_state;
    QWidget* m_instructionPart;
    QLabel* m_instruction;
    QPushButton* m_back;
    QWidget* m_allSetPart;
    QPushButton* m_finish;
};

}  // namespace vanto
