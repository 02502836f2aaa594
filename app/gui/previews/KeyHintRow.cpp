/*
 * Shows a fixed list of key hints on one line: the constructor stores them and derives the spoken
 * name once, and painting hands the same list to KeyPairRow with the current theme.
 */
#include "app/gui/previews/KeyHintRow.h"

#include "app/gui/look/Theme.h"
#include "app/gui/look/ViewEnvironment.h"
#include "core/settings/SpokenKeys.h"

#include <QPainter>
#include <QStringList>

namespace vanto {

QString KeyHintRow::accessibleLabel(const std::vector<KeyHintEntry>& hints) {
    QStringList parts;
    // Each entry gives one part, so an empty list yields an empty name and a single hint has no ";
    // ".
    for (const KeyHintEntry& hint : hints)
        parts.push_back(QString::fromStdString(SpokenKeys::text(hint.keys.toStdString())) + QStringLiteral(", ") +
                        hint.label);
    return parts.join(QStringLiteral("; "));
}

KeyHintRow::KeyHintRow(std::vector<KeyHintEntry> hints, QWidget* parent) : QWidget(parent), m_hints(std::move(hints)) {
    setFixedHeight(rowHeight);
    // Reads the member, since the parameter has already been moved from.
    setAccessibleName(accessibleLabel(m_hints));
    connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, this, qOverload<>(&QWidget::update));
}

void KeyHintRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    KeyPairRow::paintLine(painter, m_hints, QRectF(0, 0, width(), rowHeight), Theme::current());
}

}  // namespace vanto
