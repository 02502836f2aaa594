/*
 * Keeps the list of suggestions for the tag being typed in the search field and works out what the
 * query becomes when a tag turns into a chip. update() reads the query at the caret, fills the
 * list and remembers the tag's range; accepted() and textBeforeTag() rely on that range until
 * dismiss() drops it. finishedTag() needs no open list, as it finds its tag from the caret itself.
 * Both ways to a chip only return the new query, token and caret: applying them to the search is
 * left to the caller.
 */
#include "app/base/popover/TagSuggestions.h"

#include "app/base/history/ClipHistory.h"
#include "app/base/popover/LayoutSearch.h"
#include "app/base/popover/TagSuggestionSize.h"
#include "app/base/words/Texts.h"
#include "core/model/CanonicalText.h"
#include "core/search/SearchFacets.h"
#include "core/search/SearchQuery.h"
#include "core/text/Text.h"
#include "core/text/Utf8.h"

#include <algorithm>

namespace vanto {

namespace {

// Identifies a list by its entries and their order, leaving aside other differences such as the
// counts.
std::vector<std::string> suggestionIDs(const std::vector<SearchSuggestion>& suggestions) {
    std::vector<std::string> ids;
    for (const SearchSuggestion& suggestion : suggestions) ids.push_back(suggestion.id());
    return ids;
}

}  // namespace

TagSuggestions::TagSuggestions(const ClipHistory& history, LayoutSearch& search, qreal maxHeight, Announcer& announcer,
                               QObject* parent)
    : QObject(parent), m_history(history), m_search(search), m_maxHeight(maxHeight), m_announcer(announcer) {}

// Like the setters below, it stores the value before it emits, so a slot reads the new one, and
// stays silent when nothing changed.
void TagSuggestions::setSuggestions(std::vector<SearchSuggestion> suggestions) {
    if (suggestions == m_suggestions) return;
    m_suggestions = std::move(suggestions);
    emit suggestionsChanged();
}

void TagSuggestions::setIsShowing(bool showing) {
    if (showing == m_isShowing) return;
    m_isShowing = showing;
    emit isShowingChanged();
}

void TagSuggestions::setTrigger(char trigger) {
    if (trigger == m_trigger) return;
    m_trigger = trigger;
    emit triggerChanged();
}

void TagSuggestions::setHighlighted(int index) {
    if (index == m_highlighted) return;
    m_highlighted = index;
    emit highlightedChanged();
}

// The caret counts UTF-16 units while the query is stored as UTF-8. Both ends of the query are
// valid positions; in a query of a single emoji, 0 and 2 are positions and 1 is not.
std::optional<std::size_t> TagSuggestions::caretInQuery(int caretUTF16Offset) const {
    const std::string& query = m_search.query();
    if (caretUTF16Offset < 0) return std::nullopt;
    const auto caret = static_cast<std::size_t>(caretUTF16Offset);
    if (caret > Utf8::utf16Length(query)) return std::nullopt;
    // Between the two halves of a surrogate pair there is no position.
    if (Utf8::utf16Offset(query, Utf8::utf8Offset(query, caret)) != caret) return std::nullopt;
    return caret;
}

void TagSuggestions::update(int caretUTF16Offset) {
    const std::string& query = m_search.query();
    if (m_suppressedQuery && CanonicalText::equal(*m_suppressedQuery, query)) {
        dismiss();
        return;
    }
    // The text has changed since suppress(), which ends the suppression for good: typing the same
    // text again later opens the list.
    m_suppressedQuery.reset();
    const std::optional<std::size_t> caret = caretInQuery(caretUTF16Offset);
    const std::optional<SearchQuery::PartialTag> tag = caret ? SearchQuery::partialTag(query, *caret) : std::nullopt;
    if (!tag) {
        dismiss();
        return;
    }
    std::vector<SearchSuggestion> suggestions =
        SearchFacets::suggestions(tag->trigger, tag->prefix, m_history.items(), m_search.tokens());
    // The empty list says nothing of this sort was copied yet: true only when the bare trigger finds nothing
    // either. A typed tag that matches nothing ("#secret") leaves the no-results state to say why.
    if (suggestions.empty() && !tag->prefix.empty() &&
        !SearchFacets::suggestions(tag->trigger, "", m_history.items(), m_search.tokens()).empty()) {
        dismiss();
        return;
    }
    // The list does not scroll: it offers only what the panel's height shows, the first in their order.
    const std::size_t capacity = TagSuggestionSize::capacity(m_maxHeight);
    if (suggestions.size() > capacity)
        suggestions.erase(suggestions.begin() + std::ptrdiff_t(capacity), suggestions.end());
    // Kept in UTF-16 units, like the caret, and converted to bytes only where the query is cut.
    m_partialTagRange.emplace(tag->start, tag->end);
    setTrigger(tag->trigger);
    // Must run before setSuggestions(), while m_suggestions is still the old list. The same
    // entries in the same order keep the user's highlight; any other list starts at its first row.
    if (suggestionIDs(suggestions) != suggestionIDs(m_suggestions)) setHighlighted(0);
    // A tag typed in full highlights the suggestion it names.
    const std::size_t start = Utf8::utf8Offset(query, tag->start);
    // The tag is compared with its trigger included, and in lower case.
    const std::string typed = Text::lowercased(query.substr(start, Utf8::utf8Offset(query, tag->end) - start));
    const auto named = std::find_if(suggestions.begin(), suggestions.end(), [&](const SearchSuggestion& suggestion) {
        return suggestion.token.tag() == typed;
    });
    if (named != suggestions.end()) setHighlighted(static_cast<int>(named - suggestions.begin()));
    // The list is filled before it is shown, so whoever reacts to isShowingChanged finds the new
    // suggestions in place.
    setSuggestions(std::move(suggestions));
    setIsShowing(true);
}

std::string TagSuggestions::textBeforeTag() const {
    const std::string& query = m_search.query();
    // The range dates from the last update(), and the query may have become shorter since.
    if (!m_partialTagRange || m_partialTagRange->first > Utf8::utf16Length(query)) return {};
    return query.substr(0, Utf8::utf8Offset(query, m_partialTagRange->first));
}

void TagSuggestions::moveHighlight(int by) {
    if (m_suggestions.empty()) return;
    const auto count = static_cast<int>(m_suggestions.size());
    // The remainder of a negative number is negative in C++, so count is added before the second
    // one: with 5 rows, up from row 0 gives -1, then 4, the last row.
    const int index = ((m_highlighted + by) % count + count) % count;
    setHighlighted(index);
    const SearchSuggestion& suggestion = m_suggestions[static_cast<std::size_t>(index)];
    m_announcer.post(QString::fromStdString(suggestion.token.displayName() + ", " + suggestion.token.tag()) +
                     QStringLiteral(", ") + localizedFormat("%lld items", {}, {suggestion.count}));
}

// Without a suggestion passed in, the highlighted one is taken. Either way update() must have left
// a tag range that still lies within the query, otherwise there is no chip.
std::optional<TagSuggestions::Chip> TagSuggestions::accepted(const std::optional<SearchSuggestion>& suggestion) const {
    std::optional<SearchSuggestion> chosen = suggestion;
    if (!chosen) {
        if (m_highlighted < 0 || static_cast<std::size_t>(m_highlighted) >= m_suggestions.size()) return std::nullopt;
        chosen = m_suggestions[static_cast<std::size_t>(m_highlighted)];
    }
    if (!m_partialTagRange || m_partialTagRange->second > Utf8::utf16Length(m_search.query())) return std::nullopt;
    return chip(chosen->token, *m_partialTagRange);
}

std::optional<TagSuggestions::Chip> TagSuggestions::finishedTag(int caretUTF16Offset) {
    const std::string& query = m_search.query();
    const std::optional<std::size_t> caret = caretInQuery(caretUTF16Offset);
    if (!caret || *caret < 1) return std::nullopt;
    // Looking at one byte is enough: a space is a single byte in UTF-8 and never part of a longer
    // character.
    if (query[Utf8::utf8Offset(query, *caret) - 1] != ' ') return std::nullopt;
    // The tag ends before the space, so it is looked for one position back: in "#link " with the
    // caret at 6, partialTag() is asked at 5.
    const std::optional<SearchQuery::PartialTag> tag = SearchQuery::partialTag(query, *caret - 1);
    if (!tag) return std::nullopt;
    const std::size_t start = Utf8::utf8Offset(query, tag->start);
    const std::optional<SearchToken> token = SearchQuery::token(
        std::string_view(query).substr(start, Utf8::utf8Offset(query, tag->end) - start), m_search.appsInHistory());
    // A word that names no kind and no application here stays text.
    if (!token) return std::nullopt;
    // The tag and the space after it become the chip.
    return chip(*token, {tag->start, *caret});
}

// Cuts the range out of the query: "foo #link  bar" with the range 4 to 9 leaves "foo bar" and the
// caret at 4. Spaces after the tag go, those before it stay.
TagSuggestions::Chip TagSuggestions::chip(const SearchToken& token, std::pair<std::size_t, std::size_t> range) const {
    const std::string& query = m_search.query();
    const std::string before = query.substr(0, Utf8::utf8Offset(query, range.first));
    std::string after = query.substr(Utf8::utf8Offset(query, range.second));
    // With nothing but spaces left, find_first_not_of() returns npos, and the minimum then erases
    // them all.
    after.erase(0, std::min(after.find_first_not_of(' '), after.size()));
    // The caret lands where the tag stood.
    return Chip{.token = token, .query = before + after, .caret = static_cast<int>(Utf8::utf16Length(before))};
}

void TagSuggestions::suppress() {
    // dismiss() leaves this text alone, so update() keeps the list closed until the query differs
    // from it.
    m_suppressedQuery = m_search.query();
    dismiss();
}

// Dropping the range also makes accepted() return nothing, even for a suggestion passed in.
// Trigger and highlight keep their last values.
void TagSuggestions::dismiss() {
    setSuggestions({});
    setIsShowing(false);
    m_partialTagRange.reset();
}

}  // namespace vanto
