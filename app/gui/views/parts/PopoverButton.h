#pragma once

#include "app/gui/look/Theme.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace vanto {

class TapAction;

// The panels' push button: a title, optionally the shortcut text beside it (display only: the button registers
// no key), prominent in the accent colour or plain. It never takes keyboard focus; the owner marks it focused
// while its own focus rests on it. The focus ring lies outside the button, so the widget is larger than the
// button by `focusRingMargin` on every side.
class PopoverButton : public QWidget {
    Q_OBJECT

public:
    static constexpr qreal height = 22;
    static constexpr qreal radius = 6;
    static constexpr qreal horizontalPadding = 10;
    static constexpr qreal spacing = 5;
    static constexpr qreal focusRingMargin = 3;
    static constexpr qreal disabledOpacity = 0.45;

    PopoverButton(QString title, std::function<void()> action, QWidget* parent = nullptr);

    void setTitle(QString title);
    void setProminent(bool isProminent);
    void setShortcut(std::optional<QString> shortcut, bool showsShortcut);
    void setFocused(bool isFocused);
    void setHelp(std::optional<QString> help);

    QString title() const { return m_title; }
    bool isHovered() const { return m_isHovered; }
    // The shortcut text shown beside the title, if any.
    std::optional<QString> shownShortcut() const;
    // The button within the widget (the hit area is its rounded rectangle).
    QRectF buttonRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QFont titleFont() const;
    void paintButton(QPainter& painter) const;

    QString m_title;
    bool m_isProminent = false;
    std::optional<QString> m_shortcut;
    bool m_showsShortcut = false;
    bool m_isFocused = false;
    std::optional<QString> m_help;
    bool m_isHovered = false;
};

}  // namespace vanto
