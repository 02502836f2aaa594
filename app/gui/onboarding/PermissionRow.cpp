#include "app/gui/onboarding/PermissionRow.h"

#include "app/base/words/Texts.h"
#include "app/gui/look/Theme.h"
#include "app/gui/look/ViewEnvironment.h"
#include "app/gui/onboarding/OnboardingWidgets.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace vanto {

PermissionRow::PermissionRow(Content content, bool isAllowed, Scheduler& scheduler, QWidget* parent)
    : QWidget(parent), m_title(content.title), m_isAllowed(isAllowed), m_fade(scheduler) {
    const Theme theme = Theme::current();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(14);
    row->addWidget(OnboardingWidgets::symbol(content.symbol, 20, theme.accent(), 32));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(OnboardingWidgets::label(content.title, OnboardingWidgets::headlineFont(), theme.label()));
    texts->addWidget(
        OnboardingWidgets::label(content.detail, OnboardingWidgets::calloutFont(), theme.secondaryLabel(), true));
    row->addLayout(texts, 1);
    row->addSpacing(12);

    m_state = new QWidget;
    auto* state = new QHBoxLayout(m_state);
    state->setContentsMargins(0, 0, 0, 0);
    m_allowed = new QWidget;
    auto* allowed = new QHBoxLayout(m_allowed);
    allowed->setContentsMargins(0, 0, 0, 0);
    allowed->setSpacing(4);
    const QColor green = theme.system(Theme::SystemColor::green);
    allowed->addWidget(OnboardingWidgets::symbol("checkmark.circle.fill", 14, green, 14));
    allowed->addWidget(OnboardingWidgets::label(localized("Allowed"), font(), green));
    state->addWidget(m_allowed);
    if (content.open) {
        m_open = new QPushButton(localized("Open Settings…"));
        connect(m_open, &QPushButton::clicked, this, std::move(content.open));
        state->addWidget(m_open);
    }
    m_state->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_opacity = new QGraphicsOpacityEffect(m_state);
    m_opacity->setOpacity(1);
    m_state->setGraphicsEffect(m_opacity);
    row->addWidget(m_state);
    refresh();
}

void PermissionRow::setAllowed(bool allowed) {
    if (m_isAllowed == allowed) return;
    m_isAllowed = allowed;
    refresh();
    if (ViewEnvironment::shared().appearance().reducedMotion) {
        m_fade.stop();
        m_opacity->setOpacity(1);
        return;
    }
    m_fade.run(0, 1, changeDuration, QEasingCurve::InOutQuad,
               [this](qreal opacity) { m_opacity->setOpacity(opacity); });
}

QString PermissionRow::accessibleValue() const {
    if (m_isAllowed) return localized("Allowed");
    // Nothing here can grant it.
    return m_open ? localized("Not allowed yet") : localized("Not available on this desktop");
}

void PermissionRow::refresh() {
    m_allowed->setVisible(m_isAllowed);
    if (m_open) m_open->setVisible(!m_isAllowed);
    setAccessibleName(m_title);
    setAccessibleDescription(accessibleValue());
}

void PermissionRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 10, 10);
    painter.fillPath(shape, Theme::current().fill());
}

}  // namespace vanto
