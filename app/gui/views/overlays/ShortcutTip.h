#pragma once

#include <QWidget>

#include <functional>

namespace vanto {

class TextBlock;

// A one-line tip in the panel, "Press Ctrl+/ to see every shortcut", with a button that hides it for good.
class ShortcutTip : public QWidget {
    Q_OBJECT

public:
    static constexpr qreal height = 24;
    static constexpr qreal radius = 7;
    static constexpr qreal closeSize = 18;

    static QString text();

    explicit ShortcutTip(std::function<void()> dismiss, QWidget* parent = nullptr);

    QWidget& closeButton() const { return *m_close; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_close = nullptr;
};

}  // namespace vanto
