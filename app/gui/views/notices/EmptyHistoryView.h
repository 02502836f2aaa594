#pragma once

#include <QString>
#include <QWidget>

class QSpacerItem;

namespace vanto {

class KeyPairRow;
class TextBlock;

// Takes the place of the list while the history is empty: how items arrive, what opens the panel and which keys
// preview and paste. What opens the panel is Vanto's hot key, or, where the desktop lets apps have no shortcut of
// their own (a Wayland session without the global-shortcuts portal), a custom shortcut of the user's that runs the
// open command, as onboarding teaches: a hot key named there would never work.
class EmptyHistoryView : public QWidget {
    Q_OBJECT

public:
    static constexpr qreal symbolTileSize = 44;
    static constexpr qreal sentenceWidth = 220;

    // "Copy anything with Ctrl+C and it appears here. Open this anytime with <hot key>."; without a hot key,
    // "… Open this anytime with a custom shortcut that runs “<open command>”."
    static QString sentence(const QString& hotKey, const QString& openCommand = {});
    // The same with the keys in words, for assistive technology.
    static QString spokenSentence(const QString& hotKey, const QString& openCommand = {});
    // What the plain-text key does: "With formatting" when plain text is the default paste, else "Plain text".
    static QString plainTextKeyLabel(bool plainTextKeyKeepsFormatting);
    // The key row as one phrase: "Space, Quick Look; Shift Enter, Plain text".
    static QString keyRowLabel(const QString& plainTextKey, bool plainTextKeyKeepsFormatting);

    // `hotKey` as the hot key is shown ("Shift+Super+V"), empty where the desktop gives Vanto none, and then
    // `openCommand` the command that opens the panel ("vanto --open"); `plainTextKey` the label of the Enter chord
    // bound to the plain paste ("Shift+Enter").
    EmptyHistoryView(const QString& hotKey, const QString& plainTextKey, bool plainTextKeyKeepsFormatting,
                     const QString& openCommand = {}, QWidget* parent = nullptr);

    TextBlock& sentenceText() const { return *m_sentence; }
    KeyPairRow& keyRow() const { return *m_keyRow; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The sentence where the desktop gives Vanto no hot key, with the copy key written or spoken.
    static QString commandSentence(const QString& copyKey, const QString& openCommand);

    // Where the symbol tile is drawn: it is no element of its own for assistive technology.
    QSpacerItem* m_tile = nullptr;
    TextBlock* m_sentence = nullptr;
    KeyPairRow* m_keyRow = nullptr;
};

}  // namespace vanto
