#include "app/base/popover/PickedItems.h"

#include "app/base/history/ClipHistory.h"
#include "app/base/popover/ItemFormats.h"
#include "app/base/words/Texts.h"

#include <algorithm>

namespace vanto {

namespace {

template <typename T>
bool listed(const std::vector<T>& values, const T& value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

}  // namespace

PickedItems::PickedItems(const ClipHistory& history, ItemFormats& formats, Announcer& announcer, QObject* parent)
    : QObject(parent), m_history(history), m_formats(formats), m_announcer(announcer) {}

void PickedItems::set(MultiSelection selection) {
    const MultiSelection previous = m_selection;
    m_selection = std::move(selection);
    didChange(previous);
    if (!(m_selection == previous)) emit selectionChanged();
}

void PickedItems::edit(const std::function<void(MultiSelection&)>& edit) {
    const MultiSelection previous = m_selection;
    edit(m_selection);
    didChange(previous);
    emit selectionChanged();
}

void PickedItems::didChange(const MultiSelection& previous) {
    if (!previous.isActive() && m_selection.isActive()) setBarFocus(SelectionBarFocus::initial);
}

void PickedItems::clear() {
    if (m_selection.count() > 0) edit([](MultiSelection& selection) { selection.clear(); });
}

void PickedItems::begin(const Uuid& id) {
    edit([&](MultiSelection& selection) { selection.begin(id); });
}

void PickedItems::extendTo(const Uuid& target, const PopoverLayout& layout) {
    const std::vector<Uuid> order = listed(layout.mediaIDs, target) ? layout.mediaIDs : layout.rowIDs();
    const std::optional<Uuid>& anchor = m_selection.anchor;
    if (anchor && listed(order, *anchor))
        edit([&](MultiSelection& selection) { selection.extend(target, order); });
    else
        edit([&](MultiSelection& selection) { selection.include(target); });
}

void PickedItems::toggle(const Uuid& id) {
    if (m_selection.count() == 1 && m_selection.ids.front() == id) return;
    edit([&](MultiSelection& selection) { selection.toggle(id); });
}

void PickedItems::pickAll(const std::vector<Uuid>& list) {
    MultiSelection begun = m_selection;
    begun.begin(list.front());
    set(std::move(begun));
    MultiSelection extended = m_selection;
    extended.extend(list.back(), list);
    set(std::move(extended));
}

std::vector<const ClipItem*> PickedItems::find() const {
    std::vector<const ClipItem*> items;
    for (const Uuid& id : m_selection.ids) {
        const ClipItem* item = m_history.find(id);
        if (item && !item->isPlaceholder()) items.push_back(item);
    }
    return items;
}

std::vector<ClipItem> PickedItems::items() const {
    std::vector<ClipItem> items;
    for (const ClipItem* item : find()) items.push_back(*item);
    return items;
}

void PickedItems::setBarFocus(SelectionBarControl control) {
    if (control == m_barFocus) return;
    m_barFocus = control;
    emit barFocusChanged();
}

std::vector<SelectionBarControl> PickedItems::barControls(bool pastingIsOff) {
    return SelectionBarFocus::controls(m_formats.sharedFamily(find()).has_value(), !pastingIsOff);
}

void PickedItems::moveBarFocus(int by, bool pastingIsOff) {
    setBarFocus(SelectionBarFocus::moved(m_barFocus, by, barControls(pastingIsOff)));
    QString spoken;
    switch (m_barFocus) {
        case SelectionBarControl::format:
            if (const std::optional<std::string> label = m_formats.sharedLabel(find()))
                spoken = localizedFormat("Format %@, adjustable with up and down arrows", {*label});
            else
                spoken = localized("Format, adjustable with up and down arrows");
            break;
        case SelectionBarControl::clear:
            spoken = localized("Clear selection, button");
            break;
        case SelectionBarControl::inOrder:
            spoken = localized("Paste in Order, button");
            break;
        case SelectionBarControl::pasteAll:
            spoken = pastingIsOff ? localized("Copy All, button") : localized("Paste All, button");
            break;
    }
    // Also when the focus stayed: the user hears where it is.
    m_announcer.post(spoken);
}

SelectionBarControl PickedItems::pressedControl(bool pastingIsOff) {
    const std::vector<SelectionBarControl> controls = barControls(pastingIsOff);
    return listed(controls, m_barFocus) ? m_barFocus : SelectionBarFocus::initial;
}

}  // namespace vanto
