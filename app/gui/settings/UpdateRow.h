#pragma once

#include "app/base/updates/Updates.h"

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

namespace vanto {

// The General pane's "Updates" row: the outcome of the last check the user started here and the one action that
// fits it, "Check Now" or "Install…". Each time it comes into view an earlier "up to date" or "failed" is
// cleared; a version found and a check under way stay. Main thread only.
class UpdateRow : public QWidget {
    Q_OBJECT

public:
    // What the row shows for a state.
    struct Content {
        // Empty for none.
        QString status;
        // A busy indicator beside the status.
        bool isChecking = false;
        QString button;
        bool isButtonEnabled = true;

        friend bool operator==(const Content&, const Content&) = default;
    };
    static Content content(const Updates::CheckState& state);

    // `updates` must outlive the row.
    explicit UpdateRow(Updates& updates, QWidget* parent = nullptr);

    // The status as drawn (cut in its middle when it does not fit) and in full.
    QLabel* status() const { return m_status; }
    QString fullStatus() const { return m_fullStatus; }
    // The busy indicator and "Checking…", one element for the screen reader.
    QWidget* checking() const { return m_checking; }
    QPushButton* button() const { return m_button; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showState();
    void elideStatus();

    Updates& m_updates;
    QLabel* m_status;
    QString m_fullStatus;
    QWidget* m_checking;
    QPushButton* m_button;
};

}  // namespace vanto
