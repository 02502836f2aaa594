#pragma once

#include <QString>
#include <QWidget>

class QCheckBox;

namespace vanto {

// A settings row that switches one thing: a check box with its title and, under the title, a note that explains
// it. Main thread only.
class SettingsToggle : public QWidget {
    Q_OBJECT

public:
    SettingsToggle(const QString& title, const QString& note, QWidget* parent = nullptr);

    QCheckBox* checkBox() const { return m_checkBox; }

private:
    QCheckBox* m_checkBox;
};

}  // namespace vanto
