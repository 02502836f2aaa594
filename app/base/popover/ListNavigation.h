#pragma once

// Qt's headers come first: moc, which reads this header, cannot parse the standard library's concepts otherwise.
#include <QObject>

#include "app/base/popover/LayoutSearch.h"
#include "core/search/PopoverLayout.h"
#include "core/search/Selection.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace vanto {

class ClipHistory;

// The keyboard selection in what the panel lists, and the region of the panel that holds keyboard focus: moving
// the one through the layout on screen and keeping the other beside it. Writes signal only when the value differs.
// Main thread only.
class ListNavigation : public QObject {
    Q_OBJECT

public:
    // The regions of the panel that hold keyboard focus, in Tab order.
    enum class FocusArea { search, strip, recent, results };

    // Rows moved by Page Up and Page Down.
    static constexpr int pageSize = 8;

    ListNavigation(const ClipHistory& history, LayoutSearch& search, QObject* parent = nullptr);

    // The raw selection; everyone else reads current().
    const Selection& selection() const { return m_selection; }
    void setSelection(Selection selection);
    // The stored selection validated against the layout on screen.
    Selection current();
    FocusArea focusArea() const { return m_focusArea; }
    void setFocusArea(FocusArea area);

    // The items of an area in the layout; none for the search field, and none for an area the layout does not show.
    static std::vector<Uuid> ids(FocusArea area, const PopoverLayout& layout);
    // The first of strip, recent and results that shows the item.
    std::optional<FocusArea> area(const Uuid& id);
    // The areas Tab visits, in order; the search field always first.
    std::vector<FocusArea> focusAreas();

    // Selects the item; the focus follows it to its area, unless the search field holds it.
    void select(const Uuid& id);
    // Rows to move, negative upwards; the focus follows as with select().
    void move(int by);
    // The strip or the rows, whichever holds the selection.
    std::vector<Uuid> currentList();
    // The first or last of currentList().
    void jumpToEnd(bool last);
    void movePage(bool down);
    // The first item of the area, when it shows any.
    void selectFirst(FocusArea area);
    // The focus goes to the area that shows the selection, else to the search field.
    void focusSelection();
    // Down in an empty search field: into the strip, else the first row; the focus leaves the search field.
    void enterList();
    // Left and Right through the strip; whether the selection is there.
    bool stepInStrip(int by);
    // Up from here leaves the list for the search field.
    bool isAtTop();

signals:
    void selectionChanged();
    void focusAreaChanged();

private:
    struct CacheKey {
        LayoutSearch::Key layout;
        std::int64_t generation;
        Selection selection;

        friend bool operator==(const CacheKey&, const CacheKey&) = default;
    };

    // The focus moves to the area that shows the item, when another area holds it.
    void moveFocusTo(const Uuid& id);

    const ClipHistory& m_history;
    LayoutSearch& m_search;
    Selection m_selection;
    FocusArea m_focusArea = FocusArea::search;
    // The selection validated against the layout it was validated for.
    std::optional<std::pair<CacheKey, Selection>> m_cached;
};

}  // namespace vanto
