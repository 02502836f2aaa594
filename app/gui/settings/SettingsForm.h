#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace vanto {

class SettingsSection;

// The grouped form every settings pane is: sections of rows in rounded boxes, stacked from the top, each
// optionally under a header and over a footer in the secondary text colour. Main thread only.
class SettingsForm : public QWidget {
    Q_OBJECT

public:
    explicit SettingsForm(QWidget* parent = nullptr);

    SettingsSection* addSection(const QString& header = {});
    // A section under a header of the pane's own making; none for no header.
    SettingsSection* addSection(QWidget* header);
    // A secondary text under the last section.
    QLabel* addFooter(const QString& text);
    // A footer of the pane's own making under the last section.
    void addFooter(QWidget* footer);

    // A text in the secondary colour that wraps, for footers and the notes under controls.
    static QLabel* secondaryLabel(const QString& text);
    // A section header's text, in bold.
    static QLabel* headerLabel(const QString& text);

private:
    QVBoxLayout* m_layout;
};

}  // namespace vanto
