#pragma once

#include "platform/Workspace.h"

#include <QDialog>

#include <vector>

class QDialogButtonBox;
class QListWidget;

namespace vanto {

// Picks installed applications: the desktop's menu entries by name, with their icons, several at once; "Add"
// confirms. Main thread only.
class ApplicationChooser : public QDialog {
    Q_OBJECT

public:
    ApplicationChooser(std::vector<InstalledApplication> applications, QWidget* parent = nullptr);

    // The selected applications in the list's order.
    std::vector<InstalledApplication> chosen() const;

    QListWidget* list() const { return m_list; }
    QDialogButtonBox* buttons() const { return m_buttons; }

private:
    std::vector<InstalledApplication> m_applications;
    QListWidget* m_list;
    QDialogButtonBox* m_buttons;
};

}  // namespace vanto
