// Filter chips in the search field: suggestions for the tag being typed, turning tags into chips, and Escape.
#include "app/base/popover/PopoverModel.h"

#include "app/base/popover/TagSuggestionSize.h"
#include "app/base/preferences/AppSettings.h"
#include "app/base/words/Texts.h"
#include "core/model/CanonicalText.h"
#include "core/search/SearchFacets.h"
#include "core/text/Text.h"
#include "core/text/Utf8.h"

#include <algorithm>

namespace vanto {

namespace {

std::vector<std::string> suggestionIDs(const std::vector<SearchSuggestion>& suggestions) {
    std::vector<std::string> ids;
    for (const SearchSuggestion& suggestion : suggestions) ids.push_back(suggestion.id());
    return ids;
}

}  // namespace

std::optional<std::size_t> PopoverModel::caretInQuery(int caretUTF16Offset) const {
    if (caretUTF16Offset < 0) return std::nullopt;
    const auto caret = static_cast<std::size_t>(caretUTF16Offset);
    if (caret > Utf8::utf16Length(query())) return std::nullopt;
    // Between the two halves of a surrogate pair there is no position.
    if (Utf8::utf16Offset(query(), Utf8::utf8Offset(query(), caret)) != caret) return std::nullopt;
    return caret;
}

void PopoverModel::updateTagSuggestions(int caretUTF16Offset) {
    if (m_suppressedQuery && CanonicalText::equal(*m_suppressedQuery, query())) {
        dismissTagSuggestions();
        return;
    }
    m_suppressedQuery.reset();
    const std::optional<std::size_t> caret = caretInQuery(caretUTF16Offset);
    const std::optional<SearchQuery::PartialTag> tag = caret ? SearchQuery::partialTag(query(), *caret) : std::nullopt;
    if (!tag) {
        dismissTagSuggestions();
        return;
    }
    std::vector<SearchSuggestion> suggestions =
        SearchFacets::suggestions(tag->trigger, tag->prefix, m_history.items(), searchTokens());
    // The empty list says nothing of this sort was copied yet: true only when the bare trigger finds nothing
    // either. A typed tag that matches nothing ("#secret") leaves the no-results state to say why.
    if (suggestions.empty() && !tag->prefix.empty() &&
        !SearchFacets::suggestions(tag->trigger, "", m_history.items(), searchTokens()).empty()) {
        dismissTagSuggestions();
        return;
    }
    // The list does not scroll: it offers only what the panel's height shows, the first in their order.
    const std::size_t capacity = TagSuggestionSize::capacity(m_placement.maxHeight);
    if (suggestions.size() > capacity)
        suggestions.erase(suggestions.begin() + std::ptrdiff_t(capacity), suggestions.end());
    m_partialTagRange.emplace(tag->start, tag->end);
    setSuggestionTrigger(tag->trigger);
    if (suggestionIDs(suggestions) != suggestionIDs(m_tagSuggestions)) setHighlightedSuggestion(0);
    // A tag typed in full highlights the suggestion it names.
    const std::size_t start = Utf8::utf8Offset(query(), tag->start);
    const std::string typed = Text::lowercased(query().substr(start, Utf8::utf8Offset(query(), tag->end) - start));
    const auto named = std::find_if(suggestions.begin(), suggestions.end(), [&](const SearchSuggestion& suggestion) {
        return suggestion.token.tag() == typed;
    });
    if (named != suggestions.end()) setHighlightedSuggestion(static_cast<int>(named - suggestions.begin()));
    setTagSuggestions(std::move(suggestions));
    setIsShowingTagSuggestions(true);
}

std::string PopoverModel::textBeforeTag() const {
    if (!m_partialTagRange || m_partialTagRange->first > Utf8::utf16Length(query())) return {};
    return query().substr(0, Utf8::utf8Offset(query(), m_partialTagRange->first));
}

bool PopoverModel::isAtTopOfList() {
    const Selection current = currentSelection();
    if (!current.selectedID) return true;
    const std::shared_ptr<const PopoverLayout> shown = layout();
    // Browsing with media, the strip is the top row.
    if (!shown->isSearching && !shown->mediaIDs.empty()) return current.isInStrip(*shown);
    const std::vector<Uuid> rows = shown->rowIDs();
    return !rows.empty() && rows.front() == *current.selectedID;
}

void PopoverModel::moveTagHighlight(int by) {
    if (m_tagSuggestions.empty()) return;
    const auto count = static_cast<int>(m_tagSuggestions.size());
    const int index = ((m_highlightedSuggestion + by) % count + count) % count;
    setHighlightedSuggestion(index);
    const SearchSuggestion& suggestion = m_tagSuggestions[static_cast<std::size_t>(index)];
    m_services.announcer.post(QString::fromStdString(suggestion.token.displayName() + ", " + suggestion.token.tag()) +
                              QStringLiteral(", ") + localizedFormat("%lld items", {}, {suggestion.count}));
}

bool PopoverModel::acceptTagSuggestion(const std::optional<SearchSuggestion>& suggestion) {
    std::optional<SearchSuggestion> chosen = suggestion;
    if (!chosen) {
        if (m_highlightedSuggestion < 0 || static_cast<std::size_t>(m_highlightedSuggestion) >= m_tagSuggestions.size())
            return false;
        chosen = m_tagSuggestions[static_cast<std::size_t>(m_highlightedSuggestion)];
    }
    if (!m_partialTagRange || m_partialTagRange->second > Utf8::utf16Length(query())) return false;
    addToken(chosen->token, *m_partialTagRange);
    if (m_actions) m_actions->focusSearchField();
    return true;
}

void PopoverModel::addToken(const SearchToken& token, std::pair<std::size_t, std::size_t> range) {
    const std::string before = query().substr(0, Utf8::utf8Offset(query(), range.first));
    std::string after = query().substr(Utf8::utf8Offset(query(), range.second));
    after.erase(0, std::min(after.find_first_not_of(' '), after.size()));
    if (std::find(searchTokens().begin(), searchTokens().end(), token) == searchTokens().end()) {
        std::vector<SearchToken> tokens = searchTokens();
        tokens.push_back(token);
        setSearchTokens(std::move(tokens));
    }
    setQuery(before + after);
    // The caret lands where the tag stood.
    setPendingCaretLocation(static_cast<int>(Utf8::utf16Length(before)));
    dismissTagSuggestions();
    m_services.announcer.post(localizedFormat("Filter added: %@", {token.displayName()}));
}

void PopoverModel::absorbFinishedTag(int caretUTF16Offset) {
    const std::optional<std::size_t> caret = caretInQuery(caretUTF16Offset);
    if (!caret || *caret < 1) return;
    if (query()[Utf8::utf8Offset(query(), *caret) - 1] != ' ') return;
    const std::optional<SearchQuery::PartialTag> tag = SearchQuery::partialTag(query(), *caret - 1);
    if (!tag) return;
    const std::size_t start = Utf8::utf8Offset(query(), tag->start);
    const std::optional<SearchToken> token = SearchQuery::token(
        std::string_view(query()).substr(start, Utf8::utf8Offset(query(), tag->end) - start), appsInHistory());
    // A word that names no kind and no application here stays text.
    if (!token) return;
    // The tag and the space after it become the chip.
    addToken(*token, {tag->start, *caret});
}

void PopoverModel::removeToken(const SearchToken& token) {
    editSearchTokens([&](std::vector<SearchToken>& tokens) { std::erase(tokens, token); });
    m_services.announcer.post(localizedFormat("Filter removed: %@", {token.displayName()}));
}

bool PopoverModel::removeLastToken() {
    if (searchTokens().empty()) return false;
    removeToken(SearchToken(searchTokens().back()));
    return true;
}

void PopoverModel::suppressTagSuggestions() {
    m_suppressedQuery = query();
    dismissTagSuggestions();
}

void PopoverModel::clearSearch() {
    setQuery("");
    setSearchTokens({});
    dismissTagSuggestions();
}

void PopoverModel::toggleShortcutOverlay() {
    m_isShortcutOverlayShown = !m_isShortcutOverlayShown;
    emit isShortcutOverlayShownChanged();
    // Seen once, the tip that points at the overlay is not offered again.
    if (m_isShortcutOverlayShown) m_settings.setShortcutTipOpensLeft(0);
}

bool PopoverModel::escape() {
    if (m_isShortcutOverlayShown) {
        setIsShortcutOverlayShown(false);
    } else if (m_multiSelection.count() > 0) {
        // Also a single pick that is not yet a multi-selection.
        clearMultiSelection();
    } else if (m_isShowingTagSuggestions) {
        suppressTagSuggestions();
    } else if (m_isQuickLookShown) {
        setIsQuickLookShown(false);
    } else if (!query().empty() || !searchTokens().empty()) {
        clearSearch();
    } else {
        return false;
    }
    return true;
}

}  // namespace vanto
