#pragma once

#include "core/model/ClipItem.h"

#include <QPointF>

#include <optional>

class QMouseEvent;
class QPoint;
class QWidget;

namespace vanto {

class PopoverModel;

// What the pointer does to an item wherever the panel shows it (a row of the list, a picture of the strip): a press
// selects it, or with Ctrl or Shift picks it; moving the pressed pointer past the system's drag distance hands the
// item out; a double click pastes it unless Ctrl or Shift is held; the secondary click opens its menu. The widget
// that shows the item hands its events in.
class ItemPointer {
public:
    explicit ItemPointer(PopoverModel& model) : m_model(&model) {}

    // The widget follows another model (a new opening's), or none while the panel is closed; the press is forgotten.
    void setModel(PopoverModel* model) {
        m_model = model;
        reset();
    }

    // Each handler answers false for an event it leaves to the widget (a button other than the left one).
    bool press(const ClipItem& item, const QMouseEvent& event);
    bool move(QWidget& source, const ClipItem& item, const QMouseEvent& event);
    bool doubleClick(const ClipItem& item, const QMouseEvent& event);
    // The menu is neither a child of the widget nor modal: an entry may remove the widget while the menu is open.
    void openMenu(const ClipItem& item, const QPoint& globalPosition);
    // Forgets a press: the widget shows another item now.
    void reset() { m_pressedAt.reset(); }

private:
    PopoverModel* m_model;
    std::optional<QPointF> m_pressedAt;
};

}  // namespace vanto
