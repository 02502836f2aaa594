#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QKeyEvent;
class QLineEdit;
class QWidget;

namespace vanto {

class Announcer;
class AppSettings;
class Beeper;
class PopoverModel;
struct PanelKeyPress;

// The panel's key map: the panel's views handle no navigation or command keys themselves; every key press of the
// panel window passes here first and is either used (swallowed) or passed on to the focused widget, where the
// search field may type it. A key that acts on the selection waits while a search runs, and the keys after it keep
// their order. Main thread only.
class PanelKeyMap : public QObject {
    Q_OBJECT

public:
    // What the keys act on besides the model: the panel's window, its focus and its closing.
    class Panel {
    public:
        // The open panel's model and window; none while the panel is closed.
        virtual PopoverModel* model() const = 0;
        virtual QWidget* window() const = 0;
        // The first editable line field of the panel's content.
        virtual QLineEdit* searchField() const = 0;
        virtual bool isEditingSearchField() const = 0;
        virtual void focusList() = 0;
        virtual void focusSearchField() = 0;
        virtual void openSettings() = 0;
        virtual void closePopover(const QString& reason) = 0;

    protected:
        ~Panel() = default;
    };

    struct Services {
        AppSettings& settings;
        Announcer& announcer;
        Beeper& beeper;
    };

    PanelKeyMap(Services services, Panel& panel, QObject* parent = nullptr);
    ~PanelKeyMap() override;

    // A key press of the panel's window: true when it is used and goes no further.
    bool handleKeyPress(const QKeyEvent& event);
    // Ctrl chords the search field would take as its own shortcuts (select all, copy, undo) reach the key map first.
    bool overridesShortcut(const QKeyEvent& event) const;
    // An input method is composing text in the search field: its keys are its own.
    void setComposing(bool composing) { m_composing = composing; }
    // The panel closed: the keys still waiting are dropped.
    void reset();

private:
    // A key waits when the search it acts on has not settled yet.
    enum class KeyResult { passes, swallows, waits };
    KeyResult handleKey(const QKeyEvent& event);
    // A handler of one family of keys: how it decided the key, or none to leave it to the next handler.
    using KeyHandler = std::optional<KeyResult> (PanelKeyMap::*)(const PanelKeyPress& press);
    std::optional<KeyResult> settleSearchFirst(const PanelKeyPress& press);
    std::optional<KeyResult> hideShortcutOverlay(const PanelKeyPress& press);
    std::optional<KeyResult> steerTagSuggestions(const PanelKeyPress& press);
    std::optional<KeyResult> jumpToListEnd(const PanelKeyPress& press);
    std::optional<KeyResult> moveByPage(const PanelKeyPress& press);
    std::optional<KeyResult> moveVertically(const PanelKeyPress& press);
    std::optional<KeyResult> moveHorizontally(const PanelKeyPress& press);
    std::optional<KeyResult> pressReturn(const PanelKeyPress& press);
    std::optional<KeyResult> moveFocusArea(const PanelKeyPress& press);
    std::optional<KeyResult> pressSpace(const PanelKeyPress& press);
    std::optional<KeyResult> pressEscape(const PanelKeyPress& press);
    std::optional<KeyResult> deleteRowsOrText(const PanelKeyPress& press);
    std::optional<KeyResult> typeIntoSearch(const PanelKeyPress& press);
    // The Ctrl chords, the keys no handler before took.
    KeyResult runCommandShortcut(const PanelKeyPress& press);
    static KeyResult swallowsIf(bool used) { return used ? KeyResult::swallows : KeyResult::passes; }
    // Once the search settled: the keys that waited, in order.
    void runWaitingKeys();
    // A key that types text (Space included; no Ctrl or Super chord, no control or function key).
    static bool isTyping(const QKeyEvent& event);
    bool isCaretAtStartOfField() const;
    // The open panel's model: the handlers run only while the panel is open.
    PopoverModel& model() const { return *m_panel.model(); }
    bool hasTextSelectionInField() const;

    Services m_services;
    Panel& m_panel;
    std::vector<std::unique_ptr<QKeyEvent>> m_waitingKeys;
    // A waiting key is being delivered to the panel's widgets now.
    bool m_replayingKey = false;
    bool m_composing = false;
};

}  // namespace vanto
