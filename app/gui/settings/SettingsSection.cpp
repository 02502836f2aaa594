#include "app/gui/settings/SettingsSection.h"

#include "app/gui/look/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace vanto {

namespace {

constexpr qreal cornerRadius = 10;
constexpr int rowHorizontalMargin = 12;
constexpr int rowVerticalMargin = 9;

}  // namespace

SettingsSection::SettingsSection(QWidget* parent) : QWidget(parent), m_layout(new QVBoxLayout(this)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

void SettingsSection::addRow(QWidget* row) {
    row->setContentsMargins(rowHorizontalMargin, rowVerticalMargin, rowHorizontalMargin, rowVerticalMargin);
    m_layout->addWidget(row);
}

QWidget* SettingsSection::addRow(const QString& label, QWidget* control) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(label);
    title->setBuddy(control);
    layout->addWidget(title, 1);
    layout->addWidget(control, 0, Qt::AlignRight | Qt::AlignVCenter);
    addRow(row);
    return row;
}

void SettingsSection::paintEvent(QPaintEvent*) {
    const Theme theme = Theme::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(box, cornerRadius, cornerRadius);
    painter.fillPath(outline, theme.controlBackground());
    painter.setPen(QPen(theme.separator(), 1));
    painter.drawPath(outline);
    // Hairlines between rows, inset like the rows' content.
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int index = 0; index + 1 < m_layout->count(); ++index) {
        const QWidget* row = m_layout->itemAt(index)->widget();
        if (!row || !row->isVisible()) continue;
        const int y = row->geometry().bottom();
        painter.drawLine(rowHorizontalMargin, y, width() - rowHorizontalMargin, y);
    }
}

}  // namespace vanto
