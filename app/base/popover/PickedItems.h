#pragma once

// Qt's headers come first: moc, which reads this header, cannot parse the standard library's concepts otherwise.
#include <QObject>

#include "core/model/ClipItem.h"
#include "core/search/MultiSelection.h"
#include "core/search/PopoverLayout.h"
#include "core/search/SelectionBarControl.h"
#include "core/search/SelectionBarFocus.h"
#include "platform/Announcer.h"

#include <functional>
#include <vector>

namespace vanto {

class ClipHistory;
class ItemFormats;

// The items picked on the panel for one action on several (the multi-selection), and the keyboard focus of the
// selection bar that acts on them. A selection that begins moves the bar's focus back to its initial control before
// the selection's own signal. Main thread only.
class PickedItems : public QObject {
    Q_OBJECT

public:
    // The formats tell whether the bar offers a shared format.
    PickedItems(const ClipHistory& history, ItemFormats& formats, Announcer& announcer, QObject* parent = nullptr);

    // A write signals only when the value differs; an edit always signals.
    const MultiSelection& selection() const { return m_selection; }
    void set(MultiSelection selection);
    void edit(const std::function<void(MultiSelection&)>& edit);
    // Empties the selection when anything is picked.
    void clear();
    bool isActive() const { return m_selection.isActive(); }
    bool contains(const Uuid& id) const { return isActive() && m_selection.contains(id); }
    // Starts afresh at the item.
    void begin(const Uuid& id);
    // Adds the run from the anchor to the target, in the strip or in the rows of the layout, whichever shows the
    // target. A run cannot cross between the two: the target is added on its own instead.
    void extendTo(const Uuid& target, const PopoverLayout& layout);
    // Ctrl on the only picked item changes nothing.
    void toggle(const Uuid& id);
    // Every item of the list, anchored at its first.
    void pickAll(const std::vector<Uuid>& list);
    // The picked items in picking order, without gone items and placeholders, valid until the history's next write.
    std::vector<const ClipItem*> find() const;
    // The same, copied.
    std::vector<ClipItem> items() const;

    // The selection bar; without keyboard access to paste it offers copying instead.
    SelectionBarControl barFocus() const { return m_barFocus; }
    void setBarFocus(SelectionBarControl control);
    std::vector<SelectionBarControl> barControls(bool pastingIsOff);
    // Moves the bar's focus and says where it is, also when it stayed.
    void moveBarFocus(int by, bool pastingIsOff);
    // The control a press acts on: the focused one, else the initial one when the focused one is not shown.
    SelectionBarControl pressedControl(bool pastingIsOff);

signals:
    void selectionChanged();
    void barFocusChanged();

private:
    // The change rule of the selection.
    void didChange(const MultiSelection& previous);

    const ClipHistory& m_history;
    ItemFormats& m_formats;
    Announcer& m_announcer;
    MultiSelection m_selection;
    SelectionBarControl m_barFocus = SelectionBarFocus::initial;
};

}  // namespace vanto
