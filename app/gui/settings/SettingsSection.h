#pragma once

#include <QString>
#include <QWidget>

class QVBoxLayout;

namespace vanto {

// One box of a settings form: rows one under the other, divided by hairlines. Main thread only.
class SettingsSection : public QWidget {
    Q_OBJECT

public:
    explicit SettingsSection(QWidget* parent = nullptr);

    // A row that spans the box (taken over).
    void addRow(QWidget* row);
    // A row with the label on the leading side and the control (taken over) on the trailing side; returns it.
    QWidget* addRow(const QString& label, QWidget* control);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_layout;
};

}  // namespace vanto
