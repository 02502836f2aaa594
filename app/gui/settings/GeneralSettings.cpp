#include "app/gui/settings/GeneralSettings.h"

#include "app/base/lifecycle/Feedback.h"
#include "app/base/preferences/AppSettings.h"
#include "app/base/updates/Updates.h"
#include "app/base/words/Texts.h"
#include "app/gui/settings/RowFix.h"
#include "app/gui/settings/SettingsHost.h"
#include "app/gui/settings/SettingsSection.h"
#include "app/gui/settings/UpdateRow.h"
#include "platform/AccessibilityPermission.h"
#include "platform/LoginItem.h"
#include "platform/RegionSettings.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vanto {

namespace {

// A row whose leading side is a title with a second line under it, and whose trailing side is the control.
QWidget* rowWithSecondLine(QWidget* title, QWidget* secondLine, QWidget* control) {
    auto* row = new QWidget;
    auto* leading = new QVBoxLayout;
    leading->setContentsMargins(0, 0, 0, 0);
    leading->setSpacing(2);
    leading->addWidget(title);
    leading->addWidget(secondLine, 0, Qt::AlignLeft);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(leading, 1);
    if (control) layout->addWidget(control, 0, Qt::AlignRight | Qt::AlignVCenter);
    return row;
}

// Choices side by side, or one under the other where the row has too little room for that (a larger font). It
// places them itself: a layout would hide its height for a width from the row around it.
class ChoiceGroup : public QWidget {
public:
    void addChoice(QWidget* choice) {
        choice->setParent(this);
        m_choices.push_back(choice);
        updateGeometry();
    }

    QSize sizeHint() const override { return {sideBySideWidth(), rowHeight()}; }
    QSize minimumSizeHint() const override {
        int width = 0;
        for (const QWidget* choice : m_choices) width = std::max(width, choice->sizeHint().width());
        return {width, rowHeight()};
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        if (width >= sideBySideWidth()) return rowHeight();
        int height = 0;
        for (const QWidget* choice : m_choices) height += choice->sizeHint().height() + lineSpacing;
        return std::max(0, height - lineSpacing);
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        const bool sideBySide = width() >= sideBySideWidth();
        int x = 0;
        int y = 0;
        for (QWidget* choice : m_choices) {
            const QSize size = choice->sizeHint();
            if (sideBySide) {
                choice->setGeometry(x, (height() - size.height()) / 2, size.width(), size.height());
                x += size.width() + choiceSpacing;
            } else {
                choice->setGeometry(0, y, std::min(size.width(), width()), size.height());
                y += size.height() + lineSpacing;
            }
        }
    }

private:
    static constexpr int choiceSpacing = 12;
    static constexpr int lineSpacing = 4;

    int sideBySideWidth() const {
        int width = 0;
        for (const QWidget* choice : m_choices) width += choice->sizeHint().width() + choiceSpacing;
        return std::max(0, width - choiceSpacing);
    }
    int rowHeight() const {
        int height = 0;
        for (const QWidget* choice : m_choices) height = std::max(height, choice->sizeHint().height());
        return height;
    }

    std::vector<QWidget*> m_choices;
};

// A switch on a row of its own: the row, not the check box, takes the section's margins.
QWidget* switchRow(QCheckBox* box) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box);
    return row;
}

// A text and a button side by side, the trailing side of a labelled row.
QWidget* valueAndButton(QLabel* value, QPushButton* button) {
    auto* content = new QWidget;
    auto* layout = new QHBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    value->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(value);
    layout->addWidget(button);
    return content;
}

}  // namespace

GeneralSettings::GeneralSettings(AppSettings& settings, SettingsHost* host, Services services, QWidget* parent)
    : SettingsForm(parent), m_settings(settings), m_host(host), m_services(std::move(services)) {
    m_hasAccessibility = m_services.accessibility.isGranted();
    addLaunchSection();
    addPastingSection();
    addUpdatesSection();
    addUninstallSection();
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) refreshSystemState();
    });
}

void GeneralSettings::addLaunchSection() {
    SettingsSection* section = addSection();

    m_loginSwitch = new QCheckBox(localized("Launch at login"));
    connect(m_loginSwitch, &QCheckBox::clicked, this, &GeneralSettings::setLaunchAtLogin);
    section->addRow(switchRow(m_loginSwitch));
    showLoginStatus();

    auto* sizes = new QWidget;
    auto* sizeLayout = new QHBoxLayout(sizes);
    sizeLayout->setContentsMargins(0, 0, 0, 0);
    sizeLayout->setSpacing(0);
    auto* sizeGroup = new QButtonGroup(sizes);
    for (std::size_t index = 0; index < PopoverSizes::allCases.size(); ++index) {
        const PopoverSize size = PopoverSizes::allCases[index];
        auto* button = new QPushButton(QString::fromStdString(PopoverSizes::label(size)));
        button->setCheckable(true);
        sizeGroup->addButton(button);
        sizeLayout->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, size] { m_settings.setPopoverSize(size); });
        m_sizeButtons[index] = button;
    }
    sizes->setAccessibleName(localized("Size"));
    sizes->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    section->addRow(localized("Size"), sizes);
    showSize();
    connect(&m_settings, &AppSettings::popoverSizeChanged, this, &GeneralSettings::showSize);

    m_menuBarSwitch = new QCheckBox(localized("Show in system tray"));
    connect(m_menuBarSwitch, &QCheckBox::clicked, this, [this](bool on) { m_settings.setShowsMenuBarItem(on); });
    section->addRow(switchRow(m_menuBarSwitch));
    connect(&m_settings, &AppSettings::showsMenuBarItemChanged, this, [this] {
        showMenuBarItem();
        if (m_host) m_host->settingsDidChangeMenuBarVisibility();
    });

    m_languageName = new QLabel(currentLanguageName());
    m_changeLanguage = new QPushButton(localized("Change…"));
    // Hidden on desktops whose language settings we cannot open.
    m_changeLanguage->setVisible(m_services.regionSettings && m_services.regionSettings->isAvailable());
    connect(m_changeLanguage, &QPushButton::clicked, this, [this] {
        if (m_services.regionSettings) m_services.regionSettings->open();
    });
    section->addRow(localized("Language"), valueAndButton(m_languageName, m_changeLanguage));

    m_saveFolderName = new QLabel(folderDisplayName(m_settings.saveFolder()));
    m_chooseFolder = new QPushButton(localized("Choose…"));
    connect(m_chooseFolder, &QPushButton::clicked, this, [this] { chooseSaveFolder(); });
    section->addRow(localized("Save images opened in Viewer to"), valueAndButton(m_saveFolderName, m_chooseFolder));
    connect(&m_settings, &AppSettings::saveFolderChanged, this,
            [this] { m_saveFolderName->setText(folderDisplayName(m_settings.saveFolder())); });

    m_menuBarFooter = addFooter(localized("To get back here, open Vanto again from your applications menu."));
    showMenuBarItem();
}

void GeneralSettings::addPastingSection() {
    SettingsSection* section = addSection(localized("Pasting"));

    m_plainTextSwitch = new QCheckBox(localized("Paste as plain text by default"));
    m_plainTextSwitch->setChecked(m_settings.pastesPlainTextByDefault());
    connect(m_plainTextSwitch, &QCheckBox::clicked, this,
            [this](bool on) { m_settings.setPastesPlainTextByDefault(on); });
    section->addRow(switchRow(m_plainTextSwitch));

    auto* modes = new ChoiceGroup;
    auto* modeGroup = new QButtonGroup(modes);
    for (std::size_t index = 0; index < PasteModes::allCases.size(); ++index) {
        const PasteMode mode = PasteModes::allCases[index];
        auto* button = new QRadioButton(QString::fromStdString(PasteModes::label(mode)));
        modeGroup->addButton(button);
        modes->addChoice(button);
        connect(button, &QRadioButton::clicked, this, [this, mode] { m_settings.setPasteMode(mode); });
        m_pasteModeButtons[index] = button;
    }
    modes->setAccessibleName(localized("When you choose an item"));
    // Linux has no settings page that grants it, so the line has no button.
    m_accessibilityFix = new RowFix(localized("Needs Accessibility access."), localized("Turn On…"), nullptr);
    section->addRow(rowWithSecondLine(new QLabel(localized("When you choose an item")), m_accessibilityFix, modes));
    showPasting();
    connect(&m_settings, &AppSettings::pasteModeChanged, this, &GeneralSettings::showPasting);
    connect(&m_settings, &AppSettings::pastesPlainTextByDefaultChanged, this, [this] {
        const QSignalBlocker blocker(m_plainTextSwitch);
        m_plainTextSwitch->setChecked(m_settings.pastesPlainTextByDefault());
    });
}

void GeneralSettings::addUpdatesSection() {
    SettingsSection* section = addSection();
    m_updatesSection = section;
    Updates& updates = m_services.updates;
    if (updates.isAvailable()) {
        m_automaticUpdates = new QCheckBox(localized("Check for updates automatically"));
        m_automaticUpdates->setChecked(updates.checksAutomatically());
        connect(m_automaticUpdates, &QCheckBox::clicked, this, [this](bool on) {
            m_services.updates.setChecksAutomatically(on);
            const QSignalBlocker blocker(m_automaticUpdates);
            m_automaticUpdates->setChecked(m_services.updates.checksAutomatically());
        });
        section->addRow(switchRow(m_automaticUpdates));
        m_updateRow = new UpdateRow(updates);
        section->addRow(m_updateRow);
    }
    m_feedback = new QPushButton(localized("Send Feedback…"));
    connect(m_feedback, &QPushButton::clicked, this, [] { Feedback::compose(); });
    section->addRow(localized("Feedback"), m_feedback);
    m_versionFooter = addFooter(localizedFormat("Vanto %@", {Feedback::appVersion().toStdString()}));
}

void GeneralSettings::addUninstallSection() {
    SettingsSection* section = addSection();
    m_uninstall = new QPushButton(localized("Uninstall…"));
    connect(m_uninstall, &QPushButton::clicked, this, [this] { m_services.uninstall(QApplication::activeWindow()); });
    section->addRow(localized("Uninstall Vanto"), m_uninstall);
    addFooter(localized("Removes Vanto and everything it saved on this computer."));
}

QString GeneralSettings::languageName(const QString& code, const QString& displayLocale) {
    icu::UnicodeString name;
    icu::Locale(code.toStdString().c_str()).getDisplayLanguage(icu::Locale(displayLocale.toStdString().c_str()), name);
    std::string utf8;
    QString text = name.isEmpty() ? code : QString::fromStdString(name.toUTF8String(utf8));
    if (text.isEmpty()) return text;
    // The first character, a surrogate pair included, upper-cased; the rest as the locale writes it.
    const qsizetype firstLength = text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1;
    return text.left(firstLength).toUpper() + text.mid(firstLength);
}

QString GeneralSettings::currentLanguageName() {
    return languageName(QString::fromLatin1(textLanguage), QLocale().name());
}

QString GeneralSettings::folderDisplayName(const QString& path) {
    const QString clean = QDir::cleanPath(path);
    const QString name = QFileInfo(clean).fileName();
    return name.isEmpty() ? clean : name;
}

void GeneralSettings::setLaunchAtLogin(bool on) {
    const std::optional<std::string> error =
        on ? m_services.loginItem.registerItem() : m_services.loginItem.unregisterItem();
    // The system's own reason is neither shown nor logged.
    if (error)
        showLoginError(
            localized("The system didn’t accept the change. You can turn Vanto on or off in your "
                      "desktop’s startup applications."));
    showLoginStatus();
}

QMessageBox* GeneralSettings::loginAlert() const {
    return m_loginAlert;
}

QFileDialog* GeneralSettings::chooseSaveFolder() {
    auto* dialog = new QFileDialog(window(), QString(), m_settings.saveFolder());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setLabelText(QFileDialog::Accept, localized("Choose"));
    QPointer<GeneralSettings> self(this);
    connect(dialog, &QFileDialog::accepted, dialog, [self, dialog] {
        const QStringList chosen = dialog->selectedFiles();
        if (self && !chosen.isEmpty() && !chosen.first().isEmpty()) self->m_settings.setSaveFolder(chosen.first());
    });
    dialog->open();
    return dialog;
}

void GeneralSettings::showEvent(QShowEvent* event) {
    SettingsForm::showEvent(event);
    if (!event->spontaneous()) refreshSystemState();
}

void GeneralSettings::refreshSystemState() {
    showLoginStatus();
    m_hasAccessibility = m_services.accessibility.isGranted();
    showPasting();
}

void GeneralSettings::showLoginStatus() {
    m_loginSwitch->setChecked(m_services.loginItem.status() == LoginItem::Status::enabled);
}

void GeneralSettings::showLoginError(const QString& message) {
    if (!m_loginAlert) {
        m_loginAlert = new QMessageBox(QMessageBox::Warning, localized("Couldn’t Change Login Item"),
                                       localized("Couldn’t Change Login Item"), QMessageBox::NoButton, window());
        // The settings that would fix it differ from desktop to desktop: there is no page to open.
        m_loginAlert->addButton(localized("OK"), QMessageBox::RejectRole);
        m_loginAlert->setAttribute(Qt::WA_DeleteOnClose);
        m_loginAlert->setWindowModality(Qt::WindowModal);
        m_loginAlert->open();
    }
    m_loginAlert->setInformativeText(message);
}

void GeneralSettings::showMenuBarItem() {
    const bool shows = m_settings.showsMenuBarItem();
    m_menuBarSwitch->setChecked(shows);
    m_menuBarFooter->setVisible(!shows);
}

void GeneralSettings::showSize() {
    for (std::size_t index = 0; index < m_sizeButtons.size(); ++index)
        m_sizeButtons[index]->setChecked(PopoverSizes::allCases[index] == m_settings.popoverSize());
}

void GeneralSettings::showPasting() {
    for (std::size_t index = 0; index < m_pasteModeButtons.size(); ++index)
        m_pasteModeButtons[index]->setChecked(PasteModes::allCases[index] == m_settings.pasteMode());
    m_accessibilityFix->setVisible(m_settings.pasteMode() == PasteMode::pasteIntoApp && !m_hasAccessibility);
}

}  // namespace vanto
