#pragma once

#include "core/search/SearchQuery.h"

#include <QWidget>

namespace vanto {

class TextBlock;

// Takes the place of the list while a search finds nothing: one sentence saying what was searched for, and for
// searched text a reminder that concealed items are not searchable, after the note that long items are searched
// in part when some were.
class NoResultsView : public QWidget {
    Q_OBJECT

public:
    // Only searched text can miss a concealed item.
    static bool showsConcealedNote(const SearchQuery& search) { return !search.text.empty(); }

    // `searchedPartOfLongText` as the layout tells (PopoverLayout::searchedPartOfLongText).
    NoResultsView(const SearchQuery& search, bool searchedPartOfLongText, QWidget* parent = nullptr);

    TextBlock& titleText() const { return *m_title; }
    // None unless searched text missed the end of a long item.
    TextBlock* partlySearchedNote() const { return m_partlySearched; }
    // None without searched text.
    TextBlock* concealedNote() const { return m_note; }

private:
    TextBlock* m_title = nullptr;
    TextBlock* m_partlySearched = nullptr;
    TextBlock* m_note = nullptr;
};

}  // namespace vanto
