#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace vanto {

// The second line of a settings row that tells what is missing and, where this desktop has a place to fix it, a
// link-styled button that goes there. One line in a smaller font, never wrapped or cut. Main thread only.
class RowFix : public QWidget {
    Q_OBJECT

public:
    // Without `perform` the line is the status alone: the place to fix it does not exist here.
    RowFix(const QString& status, const QString& action, std::function<void()> perform, QWidget* parent = nullptr);

    QLabel* status() const { return m_status; }
    QPushButton* action() const { return m_action; }

private:
    QLabel* m_status;
    QPushButton* m_action;
};

}  // namespace vanto
