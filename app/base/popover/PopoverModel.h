#pragma once

#include "app/base/history/ClipHistory.h"
#include "app/base/popover/Banner.h"
#include "app/base/popover/Beeper.h"
#include "app/base/popover/ConfirmationBlink.h"
#include "app/base/popover/DragProvider.h"
#include "app/base/popover/InfoBubble.h"
#include "app/base/popover/ItemFormats.h"
#include "app/base/popover/LayoutSearch.h"
#include "app/base/popover/ListNavigation.h"
#include "app/base/popover/OtherManagerNotice.h"
#include "app/base/popover/PickedItems.h"
#include "app/base/popover/Placement.h"
#include "app/base/popover/PopoverActions.h"
#include "app/base/popover/SearchRunner.h"
#include "app/base/popover/TagSuggestions.h"
#include "app/base/popover/UndoOffer.h"
#include "core/paste/PasteDestination.h"
#include "core/search/MultiSelection.h"
#include "core/search/PopoverLayout.h"
#include "core/search/SearchQuery.h"
#include "core/search/SearchSuggestion.h"
#include "core/search/SearchToken.h"
#include "core/search/Selection.h"
#include "core/search/SelectionBarControl.h"
#include "core/settings/PasteAction.h"
#include "core/support/Clock.h"
#include "core/support/Scheduler.h"
#include "platform/Announcer.h"
#include "platform/OtherClipboardManagers.h"
#include "platform/Workspace.h"

#include <QMimeData>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace vanto {

class AppSettings;
class TemporaryFiles;

// The state of one opening of the panel: the search text and chips, what the panel lists, the keyboard selection
// and focus, the flags of the side panels and the per-item paste formats. Made when the panel opens and dropped
// when it closes; main thread only. It never touches windows, the clipboard or other applications: every effect
// goes through `actions()`.
//
// Observation: each observed property has its own change signal. A whole-value write signals only when the value
// differs (the query compares canonically: NFC and NFD forms are equal); an in-place change (edit…) and every write
// of lastRemovals always signal. Change rules run inside the write, before its signal: a new query or new chips
// drop the row selection (the remembered strip item stays) and empty the multi-selection; a multi-selection that
// begins moves the bar focus back to its initial control. Signals are emitted once the state is complete.
//
// Each part with state of its own is a type of its own that the model owns: the search and what it lists
// (LayoutSearch), the keyboard selection and focus (ListNavigation), the tag suggestions (TagSuggestions), the
// picked items and the selection bar (PickedItems), the paste formats (ItemFormats), the blink before a request
// (ConfirmationBlink), the undo of a delete (UndoOffer), the other clipboard manager (OtherManagerNotice) and
// drags (DragProvider). The model applies the change rules that cross them, turns choices into requests, and
// passes their signals on as its own.
//
// What the panel lists (`layout()`) comes from the history's version, the query and the chips (LayoutSearch).
// Background work reaches the model through QPointer and ends without effect once it is gone, except the
// confirmation blink before a paste or copy: it makes its request even when the panel closed meanwhile.
//
// Views read the history's items and learn of its changes only here (find, revision, historyChanged,
// historyStatusChanged), so that one place knows which items the panel shows and when they changed.
class PopoverModel : public QObject {
    Q_OBJECT

public:
    // The regions of the panel that hold keyboard focus, in Tab order.
    using FocusArea = ListNavigation::FocusArea;
    // A modifier key held down alone.
    enum class HeldKey { command, shift };
    using InfoBubble = vanto::InfoBubble;
    using FormatChoices = ItemFormats::Choices;

    // What the model works with besides the history and the settings; each must outlive the model.
    struct Services {
        Scheduler& scheduler;
        Announcer& announcer;
        SearchRunner& searchRunner;
        // Judges whether a pause of capture has run out.
        Clock& clock;
        Beeper& beeper;
        OtherClipboardManagers& otherClipboardManagers;
        // Where media dragged out of the panel is copied for file managers.
        TemporaryFiles& temporaryFiles;
    };

    // Each half of the blink of the chosen rows before a paste or copy request.
    static constexpr Seconds blinkStep = ConfirmationBlink::step;
    // Rows reachable with Ctrl+1 to Ctrl+9.
    static constexpr int quickPasteCount = 9;

    // Seeds the format choices from the items that remember a paste format; starts nothing.
    PopoverModel(ClipHistory& history, AppSettings& settings, Placement placement, Services services,
                 QObject* parent = nullptr);

    AppSettings& settings() const { return m_settings; }
    const Placement& placement() const { return m_placement; }
    // The wall clock the panel tells copy times by.
    Clock& clock() const { return m_services.clock; }
    const PopoverMetrics& metrics() const { return m_placement.metrics; }
    const FormatContext& formatContext() const { return m_formats.context(); }
    // None before the panel sets it and once the panel controller is gone.
    PopoverActions* actions() const { return m_actions; }
    void setActions(PopoverActions* actions) { m_actions = actions; }

    static QString accessibilityName(FocusArea area);

    // Observed state.

    // The search field's text, without the chips.
    const std::string& query() const { return m_search.query(); }
    void setQuery(std::string query);
    const std::vector<SearchToken>& searchTokens() const { return m_search.tokens(); }
    void setSearchTokens(std::vector<SearchToken> tokens);
    void editSearchTokens(const std::function<void(std::vector<SearchToken>&)>& edit);
    bool isSearchFocused() const { return m_isSearchFocused; }
    void setIsSearchFocused(bool focused);
    // The raw selection; everyone else reads currentSelection().
    const Selection& selection() const { return m_nav.selection(); }
    const std::vector<SearchSuggestion>& tagSuggestions() const { return m_tags.suggestions(); }
    void setTagSuggestions(std::vector<SearchSuggestion> suggestions) { m_tags.setSuggestions(std::move(suggestions)); }
    bool isShowingTagSuggestions() const { return m_tags.isShowing(); }
    void setIsShowingTagSuggestions(bool showing) { m_tags.setIsShowing(showing); }
    // '#' for kinds, '@' for applications.
    char suggestionTrigger() const { return m_tags.trigger(); }
    void setSuggestionTrigger(char trigger) { m_tags.setTrigger(trigger); }
    int highlightedSuggestion() const { return m_tags.highlighted(); }
    void setHighlightedSuggestion(int index) { m_tags.setHighlighted(index); }
    qreal searchChipsWidth() const { return m_searchChipsWidth; }
    void setSearchChipsWidth(qreal width);
    bool isShortcutOverlayShown() const { return m_isShortcutOverlayShown; }
    void setIsShortcutOverlayShown(bool shown);
    // A caret offset in UTF-16 units that the search field applies once and then clears.
    std::optional<int> pendingCaretLocation() const { return m_pendingCaretLocation; }
    void setPendingCaretLocation(std::optional<int> location);
    FocusArea focusArea() const { return m_nav.focusArea(); }
    void setFocusArea(FocusArea area) { m_nav.setFocusArea(area); }
    bool isQuickLookShown() const { return m_isQuickLookShown; }
    void setIsQuickLookShown(bool shown);
    bool isPeekingImageText() const { return m_isPeekingImageText; }
    void setIsPeekingImageText(bool peeking);
    // What undo would restore; every write signals (removals have no equality).
    const std::vector<ClipHistory::Removal>& lastRemovals() const { return m_undo.removals(); }
    void setLastRemovals(std::vector<ClipHistory::Removal> removals) { m_undo.setRemovals(std::move(removals)); }
    bool pastingIsOff() const { return m_pastingIsOff; }
    void setPastingIsOff(bool off);
    bool clipboardAccessDenied() const { return m_clipboardAccessDenied; }
    void setClipboardAccessDenied(bool denied);
    bool clipboardAccessAsks() const { return m_clipboardAccessAsks; }
    void setClipboardAccessAsks(bool asks);
    // The number of layouts installed; its signal tells readers of the layout and the selection to read again.
    std::int64_t searchGeneration() const { return m_search.generation(); }
    bool isSearchSlow() const { return m_search.isSlow(); }
    // The chosen paste format of an item, only where it is not the item's first format.
    const FormatChoices& formatChoices() const { return m_formats.choices(); }
    void setFormatChoices(FormatChoices choices) { m_formats.setChoices(std::move(choices)); }
    void editFormatChoices(const std::function<void(FormatChoices&)>& edit) { m_formats.edit(edit); }
    PasteDestination pasteDestination() const { return m_pasteDestination; }
    void setPasteDestination(PasteDestination destination);
    // The localised name of the application that receives pastes.
    const std::optional<std::string>& destinationName() const { return m_destinationName; }
    void setDestinationName(std::optional<std::string> name);
    const std::optional<InfoBubble>& infoBubble() const { return m_infoBubble; }
    void setInfoBubble(std::optional<InfoBubble> bubble);
    // Another clipboard manager found running when the panel opened.
    const std::optional<RunningApplication>& otherManager() const { return m_otherManager.manager(); }
    void setOtherManager(std::optional<RunningApplication> application) {
        m_otherManager.setManager(std::move(application));
    }
    // The manager just quit from the banner, for the banner that says so.
    const std::optional<std::string>& quitManagerName() const { return m_otherManager.quitName(); }
    std::optional<HeldKey> heldKey() const { return m_heldKey; }
    void setHeldKey(std::optional<HeldKey> key);
    // Rows drawn unselected during the confirmation blink.
    const std::unordered_set<Uuid>& blinkingIDs() const { return m_blink.ids(); }
    void setBlinkingIDs(std::unordered_set<Uuid> ids) { m_blink.setIDs(std::move(ids)); }
    const MultiSelection& multiSelection() const { return m_picked.selection(); }
    void setMultiSelection(MultiSelection selection) { m_picked.set(std::move(selection)); }
    void editMultiSelection(const std::function<void(MultiSelection&)>& edit) { m_picked.edit(edit); }
    SelectionBarControl barFocus() const { return m_picked.barFocus(); }
    void setBarFocus(SelectionBarControl control) { m_picked.setBarFocus(control); }

    // Layout and search.

    // What the panel lists now. While a search is pending, the previous result (or, before any, the browse view).
    std::shared_ptr<const PopoverLayout> layout() { return m_search.layout(); }
    // A search for the current input runs while `layout` gives the previous result, and nothing was chosen since the
    // input changed (no row, no picked items): a view may leave that result as it drew it until the new one comes.
    bool showsPreviousResult() const;
    // The parsed query: the chips, then the tokens typed in the text that are not chips, and the free text.
    SearchQuery search() { return m_search.search(); }
    // The application filters of the history's items.
    const std::vector<AppFilter>& appsInHistory() { return m_search.appsInHistory(); }
    // Makes the layout final before a key acts on it: true when it is final now. Folding is left to the search
    // runner when more than LayoutSearch::settleBudgetBytes are left to fold (a cold index just after launch): the
    // answer is then false, a search for the current key runs, and `whenFinal` is called once the layout is final.
    // Several waiting callbacks run in the order they were given.
    bool settleSearch(std::function<void()> whenFinal = {}) { return m_search.settle(std::move(whenFinal)); }
    // Starts the history's background index rebuild, so that the first search finds the index warm.
    void warmSearchIndex() { m_search.warmIndex(); }
    // The phrase a screen reader speaks for the selection; none without one.
    std::optional<QString> spokenSelection();
    // The stored selection validated against the layout on screen.
    Selection currentSelection() { return m_nav.current(); }
    // Copies, for holders that keep the item past the history's next write.
    std::optional<ClipItem> selectedItem();
    std::optional<ClipItem> item(const Uuid& id) const { return m_history.item(id); }
    // The item as the history lists it, valid until its next write; null when none. What is read at once is read
    // through these, which copy nothing (an item may hold megabytes).
    const ClipItem* findSelected();
    const ClipItem* find(const Uuid& id) const { return m_history.find(id); }
    // Changes with every write that inserts, moves or edits the item (ClipHistory::revision): a view that keeps what
    // it worked out of an item compares this instead of the item's contents.
    std::int64_t revision(const Uuid& id) const { return m_history.revision(id); }
    bool isSearching();
    // The free text without the chips, for highlighting.
    std::string searchText();
    // Nothing copied yet: no item, and none saved that is still to be read.
    bool isHistoryEmpty() const { return m_history.items().empty() && !m_history.isSavedHistoryPending(); }

    // Selection, navigation and focus areas.

    void select(const Uuid& id) { m_nav.select(id); }
    // The first of strip, recent and results that shows the item.
    std::optional<FocusArea> area(const Uuid& id) { return m_nav.area(id); }
    void click(const Uuid& id);
    void clearMultiSelection() { m_picked.clear(); }
    void dismissTagSuggestions() { m_tags.dismiss(); }
    // Rows to move, negative upwards.
    void moveSelection(int by) { m_nav.move(by); }
    void jumpToEnd(bool last);
    void movePage(bool down);
    void selectAll();
    // Open and reveal answer whether they acted.
    bool openSelection();
    bool revealSelection();
    static bool canOpen(const ClipItem& item);
    static bool canReveal(const ClipItem& item);
    static QString openTitle(const ClipItem& item);
    // False while the search field holds focus with an empty query and no chips (no row shows as selected then),
    // unless Tab brought the focus there from a selected row, which stays selected for Return.
    bool hasVisibleSelection() const;
    bool isMultiSelecting() const { return m_picked.isActive(); }
    // The areas Tab visits, in order; the search field always first.
    std::vector<FocusArea> focusAreas() { return m_nav.focusAreas(); }
    void advanceFocusArea(bool forward);
    void enter(FocusArea area);
    // Rows show their Ctrl-digit hints exactly while Ctrl is held alone.
    bool showsShortcutHints() const { return m_heldKey == HeldKey::command; }
    void setShowsShortcutHints(bool shows);
    void selectOnOpen() { m_nav.focusSelection(); }
    // Down in an empty search field: into the strip, else the first row.
    void enterListFromSearch() { m_nav.enterList(); }
    // Left and Right: through the strip, else through the selected row's paste formats. Whether it acted.
    bool stepHorizontally(int by);

    // Paste formats, destination and smart paste.

    // The item's alternative formats, asked once per item and opening (absent answers too).
    const std::optional<PasteFormats::Offer>& formats(const ClipItem& item) { return m_formats.offer(item); }
    std::optional<PasteFormat> chosenFormat(const ClipItem& item) { return m_formats.chosen(item); }
    // The text of an explicit choice only.
    std::optional<std::string> chosenText(const Uuid& id) { return m_formats.chosenText(id); }
    // The replacement texts a paste request carries.
    std::unordered_map<Uuid, std::string> textOverrides() { return m_formats.textOverrides(); }
    void stepFormat(const ClipItem& item, int by) { m_formats.step(item, by); }
    // The multi-selection's items in picking order, without gone items and placeholders.
    std::vector<ClipItem> multiSelectedItems() const { return m_picked.items(); }
    // The same as listed, valid until the history's next write.
    std::vector<const ClipItem*> findMultiSelected() const { return m_picked.find(); }
    std::optional<FormatFamily> sharedFamily() { return m_formats.sharedFamily(findMultiSelected()); }
    std::optional<std::string> sharedFormatLabel() { return m_formats.sharedLabel(findMultiSelected()); }
    // Steps every picked item to the next format of the shared family that one of them offers. Whether it acted.
    bool stepSelectionFormat(int by) { return m_formats.stepShared(findMultiSelected(), by); }
    // What smart paste would change in the item for the destination; none when nothing or when a format is chosen.
    std::optional<SmartPaste::Preview> smartPastePreview(const ClipItem& item) {
        return m_formats.smartPastePreview(item, m_pasteDestination);
    }

    // Banners and other clipboard managers.

    // The one banner to show: a pause that has not run out, then missing clipboard access, a full disk, asking
    // access, pasting off, and last the other clipboard manager (quit or running). None when nothing holds.
    std::optional<Banner> banner() const;
    // Asks the other manager to quit; a banner says so for OtherManagerNotice::quitNoticeDuration.
    void quitOtherManager() { m_otherManager.quit(); }
    // Stops mentioning the other manager: a running one is remembered in the settings, so that later openings
    // leave it out too.
    void dismissOtherManager() { m_otherManager.dismiss(); }
    void resumeCapture();
    // The user has read that copies of the last session were not saved.
    void dismissUnsavedAtLastQuit();

    // Activation, quick paste, copy, delete and undo. Paste and copy requests blink the chosen rows first and are
    // dropped while a blink runs; placeholders beep instead.

    // The rows Ctrl+1 to Ctrl+9 paste: the results while searching, else the recent list; none while several
    // items are picked.
    std::vector<Uuid> quickPasteIDs();
    // 1 to quickPasteCount.
    std::optional<int> quickPasteNumber(const Uuid& id);
    void quickPaste(int number);
    void activate(const ClipItem& item, TextFormat format, bool viaPlainTextKey);
    // Return and the selection bar: the picked items when several are, else the selected one.
    void activateSelection(PasteAction action);
    void copy(const ClipItem& item);
    // As plain text; remembers no format.
    void copyText(const ClipItem& item);
    void showQuickLook(const ClipItem& item);
    // Ctrl+C: whether it acted.
    bool copySelection();
    void deleteSelection();
    // Removes the items that the history holds, in order, and offers undo for ClipHistory::undoWindow. A search
    // on screen loses the rows without being run again.
    void deleteItems(const std::vector<Uuid>& ids);
    void deleteItem(const Uuid& id) { deleteItems({id}); }
    // The deleted item's title in quotes, or the number of items; none with nothing to undo.
    std::optional<QString> undoLabel() const { return m_undo.label(); }
    // Puts the last deleted items back where they were and selects the first; whether there was anything.
    bool undoDelete();

    // Multi-selection and selection bar.

    std::vector<SelectionBarControl> barControls() { return m_picked.barControls(m_pastingIsOff); }
    void moveBarFocus(int by) { m_picked.moveBarFocus(by, m_pastingIsOff); }
    void pressBarFocus();
    bool isInMultiSelection(const Uuid& id) const { return m_picked.contains(id); }
    // Shift+Up and Shift+Down.
    void extendSelection(int by);
    // Shift+Left and Shift+Right in the strip; whether it acted.
    bool extendSelectionHorizontally(int by);
    // A click with Ctrl or Shift (Shift wins).
    void modifierClick(const Uuid& id, bool command, bool shift);
    // Whether the row or thumbnail draws as selected.
    bool showsSelected(const Uuid& id);
    // Space.
    void toggleQuickLook();

    // Search chips, tag suggestions and Escape. Carets are UTF-16 offsets into the query, as the search field
    // counts; one past the end or inside a surrogate pair names no position.

    void updateTagSuggestions(int caretUTF16Offset) { m_tags.update(caretUTF16Offset); }
    // The query before the tag being typed, to place the suggestion list under it.
    std::string textBeforeTag() const { return m_tags.textBeforeTag(); }
    // Up from here leaves the list for the search field.
    bool isAtTopOfList() { return m_nav.isAtTop(); }
    void moveTagHighlight(int by) { m_tags.moveHighlight(by); }
    // The given suggestion, else the highlighted one, becomes a chip in place of the tag; whether it did.
    bool acceptTagSuggestion(const std::optional<SearchSuggestion>& suggestion = std::nullopt);
    // A complete "#kind" or "@app" word followed by a space becomes a chip.
    void absorbFinishedTag(int caretUTF16Offset);
    void removeToken(const SearchToken& token);
    // Backspace at the start of the field; whether there was a chip.
    bool removeLastToken();
    // Escape on the suggestions: none until the query changes.
    void suppressTagSuggestions() { m_tags.suppress(); }
    void clearSearch();
    void toggleShortcutOverlay();
    // Undoes one layer: the overlay, the picked items, the suggestions, Quick Look, the search. False when none
    // was left, and the panel closes.
    bool escape();

    // Dragging out.

    // What a drop of the item receives: its chosen format's or its own text, a link as a URL, a file as its URL,
    // media kept in the history as its bytes and as a temporary file; nothing for a protected item.
    std::unique_ptr<QMimeData> dragProvider(const ClipItem& item) { return m_drags.provide(item); }

signals:
    void queryChanged();
    void searchTokensChanged();
    void isSearchFocusedChanged();
    void selectionChanged();
    void tagSuggestionsChanged();
    void isShowingTagSuggestionsChanged();
    void suggestionTriggerChanged();
    void highlightedSuggestionChanged();
    void searchChipsWidthChanged();
    void isShortcutOverlayShownChanged();
    void pendingCaretLocationChanged();
    void focusAreaChanged();
    void isQuickLookShownChanged();
    void isPeekingImageTextChanged();
    void lastRemovalsChanged();
    void pastingIsOffChanged();
    void clipboardAccessDeniedChanged();
    void clipboardAccessAsksChanged();
    void searchGenerationChanged();
    void isSearchSlowChanged();
    void formatChoicesChanged();
    void pasteDestinationChanged();
    void destinationNameChanged();
    void infoBubbleChanged();
    void otherManagerChanged();
    void quitManagerNameChanged();
    void heldKeyChanged();
    void blinkingIDsChanged();
    void multiSelectionChanged();
    void barFocusChanged();
    // The history's items, whether a saved history is still to be read, or its pause changed.
    void historyChanged();
    // What the banner reads of the history changed: its pause, the space left on its disk, its wait for its file or
    // the copies the last quit could not save.
    void historyStatusChanged();

private:
    // Stores the value; signals and returns true when it differs.
    template <typename T, typename Equal = std::equal_to<>>
    bool assign(T& field, T value, void (PopoverModel::*changed)(), Equal equal = {}) {
        const bool differs = !equal(field, value);
        field = std::move(value);
        if (differs) emit(this->*changed)();
        return differs;
    }

    // The change rule of the query and the chips.
    void searchInputDidChange();

    PasteOptions requestOptions(TextFormat format, bool viaPlainTextKey);
    // Unless a blink runs: writes the remembered formats of `remembering`, blinks `blinking` and then makes the
    // request; while one runs the request is dropped.
    void confirm(const std::vector<Uuid>& blinking, const std::vector<Uuid>& remembering,
                 std::function<void()> request);
    // The tag gives way to its chip.
    void addChip(const TagSuggestions::Chip& chip);

    // The item that opening or revealing acts on: none while no row shows as selected or several are picked.
    std::optional<ClipItem> singleVisibleItem();

    ClipHistory& m_history;
    AppSettings& m_settings;
    const Placement m_placement;
    Services m_services;
    QPointer<PopoverActions> m_actions;

    LayoutSearch m_search;
    bool m_isSearchFocused = false;
    // Tab moved the focus from a selected row into the empty search field: the row stays selected there.
    bool m_keepsSelectionInSearch = false;
    ListNavigation m_nav;
    TagSuggestions m_tags;
    qreal m_searchChipsWidth = 0;
    bool m_isShortcutOverlayShown = false;
    std::optional<int> m_pendingCaretLocation;
    bool m_isQuickLookShown = false;
    bool m_isPeekingImageText = false;
    bool m_pastingIsOff = false;
    bool m_clipboardAccessDenied = false;
    bool m_clipboardAccessAsks = false;
    ItemFormats m_formats;
    DragProvider m_drags;
    PasteDestination m_pasteDestination = PasteDestination::other;
    std::optional<std::string> m_destinationName;
    std::optional<InfoBubble> m_infoBubble;
    OtherManagerNotice m_otherManager;
    std::optional<HeldKey> m_heldKey;
    ConfirmationBlink m_blink;
    UndoOffer m_undo;
    PickedItems m_picked;
};

}  // namespace vanto
