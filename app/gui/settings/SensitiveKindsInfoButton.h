#pragma once

#include <QToolButton>

class QFrame;

namespace vanto {

// The small info button beside "Protect Sensitive Data": each click opens or closes a popover that tells what is
// protected and shows how each kind is masked. Main thread only.
class SensitiveKindsInfoButton : public QToolButton {
    Q_OBJECT

public:
    explicit SensitiveKindsInfoButton(QWidget* parent = nullptr);

    bool isShown() const;
    // The popover's content, made on first use; none before.
    QFrame* popover() const { return m_popover; }
    // The popover's content, for pictures of it.
    static QFrame* makePopover();

private:
    void toggle();

    QFrame* m_popover = nullptr;
};

}  // namespace vanto
