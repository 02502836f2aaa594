#pragma once

#include <QString>
#include <QWidget>

class QSpacerItem;

namespace vanto {

class KeyPairRow;
class TextBlock;

// Takes the place of the list while the history is empty: how items arrive, which hot key opens the panel and
// which keys preview and paste.
class EmptyHistoryView : public QWidget {
    Q_OBJECT

public:
    static constexpr qreal symbolTileSize = 44;
    static constexpr qreal sentenceWidth = 220;

    // "Copy anything with Ctrl+C and it appears here. Open this anytime with <hot key>."
    static QString sentence(const QString& hotKey);
    // The same with the keys in words, for assistive technology.
    static QString spokenSentence(const QString& hotKey);
    // What the plain-text key does: "With formatting" when plain text is the default paste, else "Plain text".
    static QString plainTextKeyLabel(bool plainTextKeyKeepsFormatting);
    // The key row as one phrase: "Space, Quick Look; Shift Enter, Plain text".
    static QString keyRowLabel(const QString& plainTextKey, bool plainTextKeyKeepsFormatting);

    // `hotKey` as the hot key is shown ("Shift+Super+V"); `plainTextKey` the label of the Enter chord bound to the
    // plain paste ("Shift+Enter").
    EmptyHistoryView(const QString& hotKey, const QString& plainTextKey, bool plainTextKeyKeepsFormatting,
                     QWidget* parent = nullptr);

    TextBlock& sentenceText() const { return *m_sentence; }
    KeyPairRow& keyRow() const { return *m_keyRow; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Where the symbol tile is drawn: it is no element of its own for assistive technology.
    QSpacerItem* m_tile = nullptr;
    TextBlock* m_sentence = nullptr;
    KeyPairRow* m_keyRow = nullptr;
};

}  // namespace vanto
