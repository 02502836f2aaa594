#include "app/gui/settings/SensitiveKindsInfoButton.h"

#include "app/base/words/Texts.h"
#include "app/gui/look/Symbols.h"
#include "app/gui/settings/SettingsForm.h"
#include "core/model/SensitiveKind.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vanto {

namespace {

constexpr int padding = 16;
constexpr int partSpacing = 10;
constexpr int columnSpacing = 10;
constexpr int rowSpacing = 7;
constexpr int symbolWidth = 18;
constexpr int noteWidth = 320;

QLabel* secondary(QLabel* label) {
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

}  // namespace

SensitiveKindsInfoButton::SensitiveKindsInfoButton(QWidget* parent) : QToolButton(parent) {
    setAutoRaise(true);
    setIcon(Symbols::qicon(QStringLiteral("info.circle")));
    setToolTip(localized("What’s protected"));
    setAccessibleName(localized("What’s protected"));
    connect(this, &QToolButton::clicked, this, &SensitiveKindsInfoButton::toggle);
}

bool SensitiveKindsInfoButton::isShown() const {
    return m_popover && m_popover->isVisible();
}

QFrame* SensitiveKindsInfoButton::makePopover() {
    auto* popover = new QFrame;
    popover->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(popover);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->setSpacing(partSpacing);

    layout->addWidget(SettingsForm::headerLabel(localized("What’s protected")));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(columnSpacing);
    grid->setVerticalSpacing(rowSpacing);
    int row = 0;
    for (const SensitiveKind kind : SensitiveKinds::allCases) {
        auto* symbol = new QLabel;
        symbol->setFixedWidth(symbolWidth);
        symbol->setPixmap(Symbols::icon(QString::fromLatin1(SensitiveKinds::symbolName(kind)), symbolWidth,
                                        popover->palette().color(QPalette::PlaceholderText),
                                        popover->devicePixelRatioF()));
        grid->addWidget(symbol, row, 0);
        grid->addWidget(new QLabel(QString::fromStdString(SensitiveKinds::label(kind))), row, 1);
        grid->addWidget(secondary(new QLabel(QString::fromStdString(SensitiveKinds::example(kind)))), row, 2);
        ++row;
    }
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);

    auto* note = secondary(new QLabel(
        localized("Detected text is masked in the list (press Space to see it), removed after the time you choose or "
                  "when your computer locks, and never saved to disk. Pasting gives the real text.")));
    note->setWordWrap(true);
    note->setFixedWidth(noteWidth);
    layout->addWidget(note);
    return popover;
}

void SensitiveKindsInfoButton::toggle() {
    if (isShown()) {
        m_popover->hide();
        return;
    }
    if (!m_popover) {
        m_popover = makePopover();
        m_popover->setParent(this, Qt::Popup);
        // A click on the button while the popover is open only closes it.
        m_popover->setAttribute(Qt::WA_NoMouseReplay);
    }
    // Beside the button, on its trailing side.
    m_popover->adjustSize();
    const QPoint trailing = mapToGlobal(QPoint(layoutDirection() == Qt::RightToLeft ? 0 : width(), 0));
    QPoint origin(trailing.x(), trailing.y() + height() / 2 - m_popover->height() / 2);
    if (layoutDirection() == Qt::RightToLeft) origin.rx() -= m_popover->width();
    m_popover->move(origin);
    m_popover->show();
}

}  // namespace vanto
