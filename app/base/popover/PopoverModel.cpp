#include "app/base/popover/PopoverModel.h"

#include "app/base/preferences/AppSettings.h"
#include "app/base/words/Texts.h"

#include <algorithm>

namespace vanto {

PopoverModel::PopoverModel(ClipHistory& history, AppSettings& settings, Placement placement, Services services,
                           QObject* parent)
    : QObject(parent),
      m_history(history),
      m_settings(settings),
      m_placement(placement),
      m_services(services),
      m_search(history, {services.scheduler, services.announcer, services.searchRunner},
               [this] { return spokenSelection(); }),
      m_nav(history, m_search),
      m_tags(history, m_search, placement.maxHeight, services.announcer),
      m_formats(history, settings),
      m_drags(history, m_formats, services.temporaryFiles),
      m_otherManager(settings, {services.scheduler, services.announcer, services.otherClipboardManagers}),
      m_blink(services.scheduler),
      m_undo(history, services.scheduler),
      m_picked(history, m_formats, services.announcer) {
    connect(&m_search, &LayoutSearch::generationChanged, this, &PopoverModel::searchGenerationChanged);
    connect(&m_search, &LayoutSearch::isSlowChanged, this, &PopoverModel::isSearchSlowChanged);
    connect(&m_nav, &ListNavigation::selectionChanged, this, &PopoverModel::selectionChanged);
    connect(&m_nav, &ListNavigation::focusAreaChanged, this, &PopoverModel::focusAreaChanged);
    connect(&m_tags, &TagSuggestions::suggestionsChanged, this, &PopoverModel::tagSuggestionsChanged);
    connect(&m_tags, &TagSuggestions::isShowingChanged, this, &PopoverModel::isShowingTagSuggestionsChanged);
    connect(&m_tags, &TagSuggestions::triggerChanged, this, &PopoverModel::suggestionTriggerChanged);
    connect(&m_tags, &TagSuggestions::highlightedChanged, this, &PopoverModel::highlightedSuggestionChanged);
    connect(&m_formats, &ItemFormats::choicesChanged, this, &PopoverModel::formatChoicesChanged);
    connect(&m_otherManager, &OtherManagerNotice::managerChanged, this, &PopoverModel::otherManagerChanged);
    connect(&m_otherManager, &OtherManagerNotice::quitNameChanged, this, &PopoverModel::quitManagerNameChanged);
    connect(&m_blink, &ConfirmationBlink::idsChanged, this, &PopoverModel::blinkingIDsChanged);
    connect(&m_undo, &UndoOffer::removalsChanged, this, &PopoverModel::lastRemovalsChanged);
    connect(&m_picked, &PickedItems::selectionChanged, this, &PopoverModel::multiSelectionChanged);
    connect(&m_picked, &PickedItems::barFocusChanged, this, &PopoverModel::barFocusChanged);
    for (auto changed :
         {&ClipHistory::itemsChanged, &ClipHistory::isSavedHistoryPendingChanged, &ClipHistory::pausedUntilChanged})
        connect(&m_history, changed, this, &PopoverModel::historyChanged);
    for (auto changed : {&ClipHistory::pausedUntilChanged, &ClipHistory::isLowOnSpaceChanged,
                         &ClipHistory::isWaitingForStoreChanged, &ClipHistory::unsavedAtLastQuitChanged})
        connect(&m_history, changed, this, &PopoverModel::historyStatusChanged);
}

QString PopoverModel::accessibilityName(FocusArea area) {
    switch (area) {
        case FocusArea::search:
            return localized("Search");
        case FocusArea::strip:
            return localized("Images");
        case FocusArea::recent:
            return localized("Recent items");
        case FocusArea::results:
            return localized("Results");
    }
    return {};
}

void PopoverModel::setQuery(std::string query) {
    if (!m_search.setQuery(std::move(query))) return;
    searchInputDidChange();
    emit queryChanged();
}

void PopoverModel::setSearchTokens(std::vector<SearchToken> tokens) {
    if (!m_search.setTokens(std::move(tokens))) return;
    searchInputDidChange();
    emit searchTokensChanged();
}

void PopoverModel::editSearchTokens(const std::function<void(std::vector<SearchToken>&)>& edit) {
    if (m_search.editTokens(edit)) searchInputDidChange();
    emit searchTokensChanged();
}

void PopoverModel::searchInputDidChange() {
    m_keepsSelectionInSearch = false;
    // A new search starts from its first row; the strip keeps the item it remembers.
    m_nav.setSelection(Selection{std::nullopt, selection().stripID});
    editMultiSelection([](MultiSelection& selection) { selection.clear(); });
}

void PopoverModel::setIsSearchFocused(bool focused) {
    if (!focused) m_keepsSelectionInSearch = false;
    assign(m_isSearchFocused, focused, &PopoverModel::isSearchFocusedChanged);
}

void PopoverModel::setSearchChipsWidth(qreal width) {
    assign(m_searchChipsWidth, width, &PopoverModel::searchChipsWidthChanged);
}

void PopoverModel::setIsShortcutOverlayShown(bool shown) {
    assign(m_isShortcutOverlayShown, shown, &PopoverModel::isShortcutOverlayShownChanged);
}

void PopoverModel::setPendingCaretLocation(std::optional<int> location) {
    assign(m_pendingCaretLocation, location, &PopoverModel::pendingCaretLocationChanged);
}

void PopoverModel::setIsQuickLookShown(bool shown) {
    assign(m_isQuickLookShown, shown, &PopoverModel::isQuickLookShownChanged);
}

void PopoverModel::setIsPeekingImageText(bool peeking) {
    assign(m_isPeekingImageText, peeking, &PopoverModel::isPeekingImageTextChanged);
}

void PopoverModel::setPastingIsOff(bool off) {
    assign(m_pastingIsOff, off, &PopoverModel::pastingIsOffChanged);
}

void PopoverModel::setClipboardAccessDenied(bool denied) {
    assign(m_clipboardAccessDenied, denied, &PopoverModel::clipboardAccessDeniedChanged);
}

void PopoverModel::setClipboardAccessAsks(bool asks) {
    assign(m_clipboardAccessAsks, asks, &PopoverModel::clipboardAccessAsksChanged);
}

void PopoverModel::setPasteDestination(PasteDestination destination) {
    assign(m_pasteDestination, destination, &PopoverModel::pasteDestinationChanged);
}

void PopoverModel::setDestinationName(std::optional<std::string> name) {
    assign(m_destinationName, std::move(name), &PopoverModel::destinationNameChanged);
}

void PopoverModel::setInfoBubble(std::optional<InfoBubble> bubble) {
    assign(m_infoBubble, std::move(bubble), &PopoverModel::infoBubbleChanged);
}

void PopoverModel::setHeldKey(std::optional<HeldKey> key) {
    assign(m_heldKey, key, &PopoverModel::heldKeyChanged);
}

bool PopoverModel::acceptTagSuggestion(const std::optional<SearchSuggestion>& suggestion) {
    const std::optional<TagSuggestions::Chip> chip = m_tags.accepted(suggestion);
    if (!chip) return false;
    addChip(*chip);
    if (m_actions) m_actions->focusSearchField();
    return true;
}

void PopoverModel::absorbFinishedTag(int caretUTF16Offset) {
    if (const std::optional<TagSuggestions::Chip> chip = m_tags.finishedTag(caretUTF16Offset)) addChip(*chip);
}

void PopoverModel::addChip(const TagSuggestions::Chip& chip) {
    if (std::find(searchTokens().begin(), searchTokens().end(), chip.token) == searchTokens().end()) {
        std::vector<SearchToken> tokens = searchTokens();
        tokens.push_back(chip.token);
        setSearchTokens(std::move(tokens));
    }
    setQuery(chip.query);
    setPendingCaretLocation(chip.caret);
    dismissTagSuggestions();
    m_services.announcer.post(localizedFormat("Filter added: %@", {chip.token.displayName()}));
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
    } else if (multiSelection().count() > 0) {
        // Also a single pick that is not yet a multi-selection.
        clearMultiSelection();
    } else if (isShowingTagSuggestions()) {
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

void PopoverModel::pressBarFocus() {
    switch (m_picked.pressedControl(m_pastingIsOff)) {
        case SelectionBarControl::format:
            // Up and Down change it.
            break;
        case SelectionBarControl::clear:
            clearMultiSelection();
            break;
        case SelectionBarControl::inOrder:
            activateSelection(PasteAction::inOrder);
            break;
        case SelectionBarControl::pasteAll:
            activateSelection(m_settings.pasteAction(ReturnShortcut::returnKey).value_or(PasteAction::original));
            break;
    }
}

void PopoverModel::extendSelection(int by) {
    if (multiSelection().count() == 0) {
        if (const std::optional<Uuid> selected = currentSelection().selectedID) m_picked.begin(*selected);
    }
    moveSelection(by);
    if (const std::optional<Uuid> selected = currentSelection().selectedID) m_picked.extendTo(*selected, *layout());
}

bool PopoverModel::extendSelectionHorizontally(int by) {
    const std::shared_ptr<const PopoverLayout> shown = layout();
    const Selection current = currentSelection();
    if (!current.isInStrip(*shown)) return false;
    if (multiSelection().count() == 0 && current.selectedID) m_picked.begin(*current.selectedID);
    const Selection stepped = current.stepped(by, *shown);
    m_nav.setSelection(stepped);
    if (stepped.selectedID) m_picked.extendTo(*stepped.selectedID, *layout());
    return true;
}

void PopoverModel::modifierClick(const Uuid& id, bool command, bool shift) {
    if (multiSelection().count() == 0) {
        const std::optional<Uuid> selected = currentSelection().selectedID;
        m_picked.begin(selected && *selected != id ? *selected : id);
    }
    if (shift)
        m_picked.extendTo(id, *layout());
    else if (command)
        m_picked.toggle(id);
    select(id);
    if (m_actions) m_actions->focusList();
}

bool PopoverModel::showsSelected(const Uuid& id) {
    // The first half of the blink before a request.
    if (blinkingIDs().contains(id)) return false;
    if (isMultiSelecting()) return multiSelection().contains(id);
    return hasVisibleSelection() && currentSelection().selectedID == id;
}

void PopoverModel::toggleQuickLook() {
    if (m_isQuickLookShown) {
        setIsQuickLookShown(false);
        return;
    }
    if (!isMultiSelecting() && findSelected()) setIsQuickLookShown(true);
}

}  // namespace vanto
