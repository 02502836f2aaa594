#pragma once

#include <QEvent>
#include <Qt>

#include <optional>

class QKeyEvent;

namespace vanto {

class PopoverModel;

// Follows the modifiers held over the open panel for its model: the hint of a modifier held alone (Ctrl's
// shortcuts, Shift's) and, with Shift held over an image in Quick Look, the image's text. A modifier pressed
// together with a key, a click or another modifier shows no hint until every modifier is up. Main thread only.
class HeldKeyTracker {
public:
    // A key press or release anywhere in the application; `editingSearch` when the search field has the focus.
    void keyEvent(PopoverModel& model, const QKeyEvent& event, bool editingSearch);
    // A left or right click anywhere in the application.
    void clicked(PopoverModel& model, bool editingSearch);
    // The panel closed.
    void reset() { m_heldKeyUsed = false; }

private:
    // The four modifiers held after a modifier key's press or release; none for other keys.
    static std::optional<Qt::KeyboardModifiers> modifiersAfter(const QKeyEvent& event);
    void track(PopoverModel& model, Qt::KeyboardModifiers modifiers, bool isFlagsChanged, bool editingSearch);

    // The modifier held now was used with a key or a click: it shows no hint.
    bool m_heldKeyUsed = false;
};

}  // namespace vanto
