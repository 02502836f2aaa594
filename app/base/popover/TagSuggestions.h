#pragma once

// Qt's headers come first: moc, which reads this header, cannot parse the standard library's concepts otherwise.
#include <QObject>
#include <QtGlobal>

#include "core/search/SearchSuggestion.h"
#include "core/search/SearchToken.h"
#include "platform/Announcer.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vanto {

class ClipHistory;
class LayoutSearch;

// The kinds ('#') or applications ('@') offered for the tag being typed at the search field's caret, the one
// highlighted among them, and the tag turned into a chip. It reads the search input but never writes it: a chip
// comes back as what the field becomes, for the panel's model to apply. Carets are UTF-16 offsets into the query,
// as the search field counts; one past the end or inside a surrogate pair names no position. Main thread only.
class TagSuggestions : public QObject {
    Q_OBJECT

public:
    // A tag turned into a chip: the chip, and the query and caret the field keeps without the tag.
    struct Chip {
        SearchToken token;
        std::string query;
        int caret;
    };

    // Offers no more suggestions than a panel of at most `maxHeight` shows.
    TagSuggestions(const ClipHistory& history, LayoutSearch& search, qreal maxHeight, Announcer& announcer,
                   QObject* parent = nullptr);

    // Observed state; a write signals only when the value differs.
    const std::vector<SearchSuggestion>& suggestions() const { return m_suggestions; }
    void setSuggestions(std::vector<SearchSuggestion> suggestions);
    bool isShowing() const { return m_isShowing; }
    void setIsShowing(bool showing);
    char trigger() const { return m_trigger; }
    void setTrigger(char trigger);
    int highlighted() const { return m_highlighted; }
    void setHighlighted(int index);

    // Offers the suggestions for the tag at the caret, or none.
    void update(int caretUTF16Offset);
    // The query before the tag being typed, to place the suggestion list under it.
    std::string textBeforeTag() const;
    void moveHighlight(int by);
    // The given suggestion, else the highlighted one, as a chip in place of the tag; none without either.
    std::optional<Chip> accepted(const std::optional<SearchSuggestion>& suggestion) const;
    // A complete "#kind" or "@app" word followed by a space at the caret, as a chip with that space.
    std::optional<Chip> finishedTag(int caretUTF16Offset);
    // Escape on the suggestions: none until the query changes.
    void suppress();
    void dismiss();

signals:
    void suggestionsChanged();
    void isShowingChanged();
    void triggerChanged();
    void highlightedChanged();

private:
    // The caret when it names a position in the query.
    std::optional<std::size_t> caretInQuery(int caretUTF16Offset) const;
    Chip chip(const SearchToken& token, std::pair<std::size_t, std::size_t> range) const;

    const ClipHistory& m_history;
    LayoutSearch& m_search;
    const qreal m_maxHeight;
    Announcer& m_announcer;
    std::vector<SearchSuggestion> m_suggestions;
    bool m_isShowing = false;
    char m_trigger = '#';
    int m_highlighted = 0;
    // Where the partial tag stands in the query (UTF-16 units).
    std::optional<std::pair<std::size_t, std::size_t>> m_partialTagRange;
    // The query for which Escape dismissed the suggestions.
    std::optional<std::string> m_suppressedQuery;
};

}  // namespace vanto
