#include "app/gui/settings/HistorySettings.h"

#include "app/base/history/ClipHistory.h"
#include "app/base/preferences/AppSettings.h"
#include "app/base/words/Texts.h"
#include "app/gui/settings/DestructiveAlert.h"
#include "app/gui/settings/SettingsSection.h"
#include "app/gui/settings/SettingsToggle.h"
#include "app/gui/settings/StorageBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

namespace vanto {

HistorySettings::HistorySettings(AppSettings& settings, ClipHistory& history, QWidget* parent)
    : SettingsForm(parent),
      m_settings(settings),
      m_history(history),
      m_retention(new QComboBox),
      m_storageBar(new StorageBar(history.storage())),
      m_clearMenu(new QMenu(this)),
      m_clearsOnLock(nullptr) {
    for (const int days : AppSettings::retentionChoices) m_retention->addItem(retentionLabel(days), days);
    m_retention->setAccessibleName(localized("Keep history for"));
    showRetention();
    connect(m_retention, &QComboBox::activated, this,
            [this](int index) { m_settings.setRetentionDays(m_retention->itemData(index).toInt()); });
    // Items older than a shorter retention go at once.
    connect(&m_settings, &AppSettings::retentionDaysChanged, this, [this] {
        showRetention();
        m_history.purge(m_settings.retentionDays());
    });

    auto* clear = new QPushButton(localized("Clear"));
    clear->setMenu(m_clearMenu);
    clear->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    rebuildClearMenu();
    connect(&m_history, &ClipHistory::storageChanged, this, [this] {
        m_storageBar->setStorage(m_history.storage());
        rebuildClearMenu();
    });
    // The history counts its bytes only now and then (after copies that bring bytes, every hour): a text copied a
    // moment ago would not be in the breakdown yet. Counted once per turn of the event loop, after the save that the
    // history starts right after telling of a change.
    connect(&m_history, &ClipHistory::itemsChanged, this, [this] {
        if (!isVisible() || m_recountQueued) return;
        m_recountQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_recountQueued = false;
                m_history.recountStorage();
            },
            Qt::QueuedConnection);
    });

    auto* lock = new SettingsToggle(localized("Clear history when the computer locks"),
                                    localized("Everything is removed each time the screen locks, and can’t be "
                                              "brought back."));
    m_clearsOnLock = lock->checkBox();
    m_clearsOnLock->setChecked(m_settings.clearsHistoryOnLock());
    connect(m_clearsOnLock, &QCheckBox::toggled, this, [this](bool on) { m_settings.setClearsHistoryOnLock(on); });
    connect(&m_settings, &AppSettings::clearsHistoryOnLockChanged, this, [this] {
        const QSignalBlocker blocker(m_clearsOnLock);
        m_clearsOnLock->setChecked(m_settings.clearsHistoryOnLock());
    });

    SettingsSection* section = addSection();
    section->addRow(localized("Keep history for"), m_retention);
    section->addRow(m_storageBar);
    section->addRow(localized("Clear history"), clear);
    section->addRow(lock);
    addFooter(localized("Encrypted and kept only on this computer."));
}

void HistorySettings::showEvent(QShowEvent* event) {
    SettingsForm::showEvent(event);
    m_history.recountStorage();
}

QString HistorySettings::retentionLabel(int days) {
    if (days == 1) return localized("1 day");
    return localizedFormat("%lld days", {}, {days});
}

std::vector<HistorySettings::ClearMenuEntry> HistorySettings::clearMenuEntries(const StorageBreakdown& storage) {
    using Kind = ClearMenuEntry::Kind;
    std::vector<ClearMenuEntry> entries{{Kind::allHistory, localized("All History…"), {}}};
    for (const StorageBreakdown::Segment& segment : storage.segments) {
        const auto& clearable = StorageBreakdown::clearable;
        if (std::find(clearable.begin(), clearable.end(), segment.category) == clearable.end()) continue;
        if (entries.size() == 1) entries.push_back({Kind::divider, {}, {}});
        entries.push_back({Kind::category,
                           localizedFormat("%@ (%@)…", {StorageBar::name(segment.category).toStdString(),
                                                        StorageBar::size(segment.bytes).toStdString()}),
                           segment});
    }
    return entries;
}

HistorySettings::Confirmation HistorySettings::clearAllConfirmation() {
    return {localized("Clear Vanto history?"),
            localized("Everything in Vanto’s history is removed from this computer. You can’t undo this."),
            localized("Clear History")};
}

std::optional<HistorySettings::Confirmation> HistorySettings::clearConfirmation(
    const StorageBreakdown::Segment& segment) {
    const QString message =
        localizedFormat("This frees %@ on this computer. Files on disk aren’t touched. You can’t undo this.",
                        {StorageBar::size(segment.bytes).toStdString()});
    switch (segment.category) {
        case StorageBreakdown::Category::files:
            return Confirmation{localized("Remove all files from Vanto?"), message, localized("Remove Files")};
        case StorageBreakdown::Category::videos:
            return Confirmation{localized("Remove all videos from Vanto?"), message, localized("Remove Videos")};
        case StorageBreakdown::Category::images:
            return Confirmation{localized("Remove all images from Vanto?"), message, localized("Remove Images")};
        default:
            return std::nullopt;
    }
}

QMessageBox* HistorySettings::confirmClear() {
    const Confirmation confirmation = clearAllConfirmation();
    ClipHistory* history = &m_history;
    return DestructiveAlert::confirm(confirmation.title, confirmation.message, confirmation.button,
                                     [history] { history->clear(); });
}

QMessageBox* HistorySettings::confirmClear(const StorageBreakdown::Segment& segment) {
    const std::optional<Confirmation> confirmation = clearConfirmation(segment);
    if (!confirmation) return nullptr;
    ClipHistory* history = &m_history;
    return DestructiveAlert::confirm(confirmation->title, confirmation->message, confirmation->button,
                                     [history, category = segment.category] { history->clear(category); });
}

void HistorySettings::rebuildClearMenu() {
    m_clearMenu->clear();
    for (const ClearMenuEntry& entry : clearMenuEntries(m_history.storage())) {
        switch (entry.kind) {
            case ClearMenuEntry::Kind::allHistory:
                m_clearMenu->addAction(entry.title, this, [this] { confirmClear(); });
                break;
            case ClearMenuEntry::Kind::divider:
                m_clearMenu->addSeparator();
                break;
            case ClearMenuEntry::Kind::category:
                m_clearMenu->addAction(entry.title, this, [this, segment = entry.segment] { confirmClear(segment); });
                break;
        }
    }
}

void HistorySettings::showRetention() {
    const int index = m_retention->findData(m_settings.retentionDays());
    if (index >= 0) m_retention->setCurrentIndex(index);
}

}  // namespace vanto
