#pragma once

#include <QIcon>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace vanto {

// The preview's top row: a round close button, the item's title over its source and copy time, and on the right
// the button that opens a media item (or an empty square of the close button's size, so the title stays centred).
class QuickLookHeader : public QWidget {
    Q_OBJECT

public:
    static constexpr int rowHeight = 52;
    static constexpr int inset = 12;
    static constexpr int spacing = 12;
    static constexpr int closeSize = 26;
    static constexpr qreal closeSymbolSize = 10;
    static constexpr int buttonHeight = 26;
    static constexpr qreal buttonPadding = 12;
    static constexpr qreal subtitleSpacing = 4;
    static constexpr qreal iconSize = 12;

    struct OpenButton {
        QString label;
        // Empty for no tip.
        QString help;
        std::function<void()> action;
    };

    QuickLookHeader(QString title, QString subtitle, QIcon sourceIcon, std::function<void()> close,
                    std::optional<OpenButton> open, QWidget* parent = nullptr);

    QWidget* closeButton() const { return m_close; }
    // Null for an item that has none.
    QWidget* openButton() const { return m_open; }
    QWidget* titleView() const { return m_title; }

private:
    class CloseButton;
    class TitleColumn;
    class CapsuleButton;

    QWidget* m_close = nullptr;
    QWidget* m_title = nullptr;
    QWidget* m_open = nullptr;
};

}  // namespace vanto
