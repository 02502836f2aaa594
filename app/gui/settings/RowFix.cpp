#include "app/gui/settings/RowFix.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace vanto {

namespace {

// The smaller font of a row's second line.
constexpr qreal subheadlineScale = 0.85;

}  // namespace

RowFix::RowFix(const QString& status, const QString& action, std::function<void()> perform, QWidget* parent)
    : QWidget(parent), m_status(new QLabel(status)), m_action(new QPushButton(action)) {
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * subheadlineScale);
    setFont(small);
    m_action->setFlat(true);
    m_action->setCursor(Qt::PointingHandCursor);
    m_action->setForegroundRole(QPalette::Link);
    m_action->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; color: palette(link); }"));
    m_action->setVisible(static_cast<bool>(perform));
    if (perform) connect(m_action, &QPushButton::clicked, this, [perform = std::move(perform)] { perform(); });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(m_status, 0, Qt::AlignVCenter);
    layout->addWidget(m_action, 0, Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

}  // namespace vanto
