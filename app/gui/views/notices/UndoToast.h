#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace vanto {

class PopoverButton;
class TextBlock;

// The panel's last row while a deletion can be undone: what was deleted, cut to one line, and an Undo button that
// always keeps its full width.
class UndoToast : public QWidget {
    Q_OBJECT

public:
    static constexpr qreal radius = 12;

    // "Deleted “Title”".
    static QString title(const QString& name);
    // The button's tooltip, its key in words: "Undo (Control Z)".
    static QString help();

    // `name` as the popover model's undo label gives it.
    UndoToast(const QString& name, bool showsShortcut, std::function<void()> undo, QWidget* parent = nullptr);

    // The button shows its key while Ctrl is held.
    void setShowsShortcut(bool showsShortcut);
    TextBlock& titleText() const { return *m_title; }
    PopoverButton& button() const { return *m_button; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TextBlock* m_title = nullptr;
    PopoverButton* m_button = nullptr;
};

}  // namespace vanto
