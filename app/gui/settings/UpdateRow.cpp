#include "app/gui/settings/UpdateRow.h"

#include "app/base/words/Texts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>

namespace vanto {

namespace {

constexpr int spacing = 8;
constexpr int checkingSpacing = 6;
constexpr QSize busyIndicatorSize(28, 8);

}  // namespace

UpdateRow::Content UpdateRow::content(const Updates::CheckState& state) {
    using Kind = Updates::CheckState::Kind;
    const QString checkNow = localized("Check Now");
    switch (state.kind) {
        case Kind::idle:
            return {{}, false, checkNow, true};
        case Kind::checking:
            return {localized("Checking…"), true, checkNow, false};
        case Kind::upToDate:
            return {localized("Vanto is up to date"), false, checkNow, true};
        case Kind::failed:
            return {localized("Couldn’t check for updates"), false, checkNow, true};
        case Kind::available:
            return {localizedFormat("Version %@ is available", {state.label.toStdString()}), false,
                    localized("Install…"), true};
    }
    return {};
}

UpdateRow::UpdateRow(Updates& updates, QWidget* parent)
    : QWidget(parent), m_updates(updates), m_status(new QLabel), m_checking(new QWidget), m_button(new QPushButton) {
    m_status->setForegroundRole(QPalette::PlaceholderText);
    m_status->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // It takes the room the row has and no more; elideStatus() fits the text into it.
    m_status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_status->setMinimumWidth(0);
    m_status->installEventFilter(this);

    auto* busy = new QProgressBar;
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setFixedSize(busyIndicatorSize);
    auto* checkingText = new QLabel(localized("Checking…"));
    checkingText->setForegroundRole(QPalette::PlaceholderText);
    auto* checkingLayout = new QHBoxLayout(m_checking);
    checkingLayout->setContentsMargins(0, 0, 0, 0);
    checkingLayout->setSpacing(checkingSpacing);
    checkingLayout->addWidget(busy);
    checkingLayout->addWidget(checkingText);
    m_checking->setAccessibleName(localized("Checking…"));
    busy->setAccessibleName(localized("Checking…"));
    checkingText->setAccessibleName(localized("Checking…"));

    connect(m_button, &QPushButton::clicked, this, [this] {
        if (m_updates.checkState().kind == Updates::CheckState::Kind::available)
            m_updates.install();
        else
            m_updates.checkNow();
    });
    connect(&m_updates, &Updates::checkStateChanged, this, &UpdateRow::showState);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    auto* title = new QLabel(localized("Updates"));
    title->setBuddy(m_button);
    layout->addWidget(title);
    layout->addWidget(m_status, 1);
    layout->addWidget(m_checking);
    layout->addWidget(m_button);
    showState();
}

void UpdateRow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) m_updates.resetStatus();
}

bool UpdateRow::eventFilter(QObject* watched, QEvent* event) {
    // The status's room changes with the row and with the button's text.
    if (watched == m_status && event->type() == QEvent::Resize) elideStatus();
    return QWidget::eventFilter(watched, event);
}

void UpdateRow::showState() {
    const Content shown = content(m_updates.checkState());
    m_checking->setVisible(shown.isChecking);
    m_fullStatus = shown.isChecking ? QString() : shown.status;
    m_status->setAccessibleName(m_fullStatus);
    elideStatus();
    m_button->setText(shown.button);
    m_button->setEnabled(shown.isButtonEnabled);
}

void UpdateRow::elideStatus() {
    m_status->setText(m_status->fontMetrics().elidedText(m_fullStatus, Qt::ElideMiddle, m_status->width()));
}

}  // namespace vanto
