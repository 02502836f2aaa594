#include "app/gui/onboarding/PermissionGuideView.h"

#include "app/base/words/Texts.h"
#include "app/gui/look/Theme.h"
#include "app/gui/onboarding/ApplicationIcon.h"
#include "app/gui/onboarding/GuideState.h"
#include "app/gui/onboarding/OnboardingWidgets.h"

#include <QApplication>
#include <QDrag>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace vanto {

namespace {

constexpr int iconSize = 44;

// Vanto's icon, which drags Vanto's desktop entry: an application list that takes dropped entries adds Vanto.
class DraggableIcon : public QLabel {
public:
    DraggableIcon() {
        setPixmap(ApplicationIcon::pixmap(iconSize, devicePixelRatioF()));
        setFixedSize(iconSize, iconSize);
        setToolTip(localized("Drag into the Accessibility list if Vanto isn’t there"));
        setAccessibleName(localized("Vanto app icon"));
    }

protected:
    void mousePressEvent(QMouseEvent* event) override { m_pressedAt = event->position().toPoint(); }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (!(event->buttons() & Qt::LeftButton)) return;
        if ((event->position().toPoint() - m_pressedAt).manhattanLength() < QApplication::startDragDistance()) return;
        auto* data = new QMimeData;
        if (const QUrl url = ApplicationIcon::desktopFileUrl(); !url.isEmpty()) data->setUrls({url});
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        drag->setPixmap(pixmap());
        drag->exec(Qt::CopyAction | Qt::LinkAction);
    }

private:
    QPoint m_pressedAt;
};

}  // namespace

PermissionGuideView::PermissionGuideView(GuideState& state, std::function<void()> back, std::function<void()> finish,
                                         QWidget* parent)
    : PanelSurface(cornerRadius, parent), m_state(state) {
    const Theme theme = Theme::current();
    auto* card = new QWidget;
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(12);
    row->addWidget(new DraggableIcon, 0, Qt::AlignTop);

    m_instructionPart = new QWidget;
    auto* instruction = new QVBoxLayout(m_instructionPart);
    instruction->setContentsMargins(0, 0, 0, 0);
    instruction->setSpacing(4);
    instruction->addWidget(
        OnboardingWidgets::label(localized("Turn on Vanto"), OnboardingWidgets::headlineFont(), theme.label()));
    m_instruction = OnboardingWidgets::label(QString(), font(), theme.secondaryLabel(), true);
    instruction->addWidget(m_instruction);
    instruction->addSpacing(6);
    m_back = new QPushButton(localized("Back to Vanto"));
    connect(m_back, &QPushButton::clicked, this, std::move(back));
    instruction->addWidget(m_back, 0, Qt::AlignLeading);

    m_allSetPart = new QWidget;
    auto* allSet = new QVBoxLayout(m_allSetPart);
    allSet->setContentsMargins(0, 0, 0, 0);
    allSet->setSpacing(4);
    const QColor green = theme.system(Theme::SystemColor::green);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(4);
    heading->addWidget(OnboardingWidgets::symbol("checkmark.circle.fill", 16, green, 16));
    heading->addWidget(OnboardingWidgets::label(localized("All set"), OnboardingWidgets::headlineFont(), green));
    heading->addStretch();
    allSet->addLayout(heading);
    allSet->addWidget(
        OnboardingWidgets::label(localized("Vanto can now paste for you."), font(), theme.secondaryLabel(), true));
    allSet->addSpacing(6);
    m_finish = new QPushButton(localized("Continue Setup"));
    m_finish->setDefault(true);
    connect(m_finish, &QPushButton::clicked, this, std::move(finish));
    allSet->addWidget(m_finish, 0, Qt::AlignLeading);

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    for (QWidget* part : {m_instructionPart, m_allSetPart}) {
        part->setFixedWidth(textWidth);
        texts->addWidget(part);
    }
    texts->addStretch();
    row->addLayout(texts);
    setContent(card);

    connect(&m_state, &GuideState::changed, this, &PermissionGuideView::refresh);
    refresh();
}

void PermissionGuideView::refresh() {
    m_instruction->setText(m_state.instruction());
    m_instructionPart->setVisible(!m_state.isDone());
    m_allSetPart->setVisible(m_state.isDone());
}

}  // namespace vanto
