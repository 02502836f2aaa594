#pragma once

#include "app/gui/windowing/Fade.h"

#include <QString>
#include <QWidget>

#include <functional>

class QGraphicsOpacityEffect;
class QLabel;
class QPushButton;

namespace vanto {

// One permission on the permission page: what it is for, and whether it is granted ("Allowed") or, where the
// desktop has a settings page that grants it, a button that opens that page. A change of state fades the new one
// in, at once when the desktop asks for reduced motion.
class PermissionRow : public QWidget {
    Q_OBJECT

public:
    static constexpr Seconds changeDuration{0.25};

    struct Content {
        QString symbol;
        QString title;
        QString detail;
        // None where no settings page grants the permission: the row then only says what it is for.
        std::function<void()> open;
    };

    // `scheduler` must outlive the row.
    PermissionRow(Content content, bool isAllowed, Scheduler& scheduler, QWidget* parent = nullptr);

    bool isAllowed() const { return m_isAllowed; }
    void setAllowed(bool allowed);
    // For screen readers: "Allowed" or "Not allowed yet".
    QString accessibleValue() const;
    bool isChanging() const { return m_fade.isRunning(); }
    QPushButton* openButton() const { return m_open; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    QString m_title;
    bool m_isAllowed;
    QWidget* m_state;
    QWidget* m_allowed;
    QPushButton* m_open = nullptr;
    QGraphicsOpacityEffect* m_opacity;
    Fade m_fade;
};

}  // namespace vanto
