#pragma once

#include "app/gui/settings/SettingsForm.h"
#include "core/store/StorageBreakdown.h"

#include <QString>

#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QMenu;
class QMessageBox;

namespace vanto {

class AppSettings;
class ClipHistory;
class StorageBar;

// The History pane: how many days the history keeps, what it takes on disk, clearing it whole or one kind of
// media at a time (after asking), and whether a screen lock clears it. A shorter retention removes older items
// at once, without asking. While it shows, what it shows on disk is counted anew at each change of the history. Main
// thread only.
class HistorySettings : public SettingsForm {
    Q_OBJECT

public:
    // One entry of the Clear menu.
    struct ClearMenuEntry {
        enum class Kind { allHistory, divider, category };
        Kind kind = Kind::allHistory;
        QString title;
        // The category and its bytes, for a category entry.
        StorageBreakdown::Segment segment;

        friend bool operator==(const ClearMenuEntry&, const ClearMenuEntry&) = default;
    };
    // What a clearing alert says.
    struct Confirmation {
        QString title;
        QString message;
        QString button;

        friend bool operator==(const Confirmation&, const Confirmation&) = default;
    };

    // `settings` and `history` must outlive the pane.
    HistorySettings(AppSettings& settings, ClipHistory& history, QWidget* parent = nullptr);

    // "1 day", "3 days".
    static QString retentionLabel(int days);
    // "All History…", then, when any kind of media is stored, a divider and one entry per such segment in the
    // breakdown's order.
    static std::vector<ClearMenuEntry> clearMenuEntries(const StorageBreakdown& storage);
    static Confirmation clearAllConfirmation();
    // None for a category that is not cleared on its own.
    static std::optional<Confirmation> clearConfirmation(const StorageBreakdown::Segment& segment);

    // Ask, then clear everything or one category; the open alert, none when there is nothing to ask.
    QMessageBox* confirmClear();
    QMessageBox* confirmClear(const StorageBreakdown::Segment& segment);

    QComboBox* retentionPicker() const { return m_retention; }
    StorageBar* storageBar() const { return m_storageBar; }
    QMenu* clearMenu() const { return m_clearMenu; }
    QCheckBox* lockSwitch() const { return m_clearsOnLock; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuildClearMenu();
    void showRetention();

    AppSettings& m_settings;
    ClipHistory& m_history;
    QComboBox* m_retention;
    StorageBar* m_storageBar;
    QMenu* m_clearMenu;
    QCheckBox* m_clearsOnLock;
    bool m_recountQueued = false;
};

}  // namespace vanto
