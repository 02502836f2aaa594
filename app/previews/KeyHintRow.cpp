/*
 * Paints a centred line of key hints, a keycap followed by its label for each. Painting measures
 * the groups first to find the left edge, then walks through them with a running x, so the
 * measured and the painted widths must agree. The accessible name is built once from the same
 * hints, as the painted text is invisible to a screen reader.
 */
#include "app/previews/KeyHintRow.h"

#include "app/views/Keycap.h"
#include "app/views/Theme.h"
#include "app/views/ViewEnvironment.h"
#include "core/settings/SpokenKeys.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>

namespace vanto {

QString KeyHintRow::accessibleLabel(const std::vector<KeyHintEntry>& hints) {
    QStringList parts;
    for (const KeyHintEntry& hint : hints)
        parts.push_back(QString::fromStdString(SpokenKeys::text(hint.keys.toStdString())) + QStringLiteral(", ") +
                        hint.label);
    return parts.join(QStringLiteral("; "));
}

KeyHintRow::KeyHintRow(std::vector<KeyHintEntry> hints, QWidget* parent) : QWidget(parent), m_hints(std::move(hints)) {
    setFixedHeight(rowHeight);
    setAccessibleName(accessibleLabel(m_hints));
    connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, this, qOverload<>(&QWidget::update));
}

qreal KeyHintRow::groupWidth(const KeyHintEntry& hint) const {
    // Must add up the same parts by which paintEvent() advances x, or the row drifts off centre.
    return Keycap{hint.keys}.sizeHint().width() + keySpacing +
           QFontMetricsF(Theme::captionFont()).horizontalAdvance(hint.label);
}

void KeyHintRow::paintEvent(QPaintEvent*) {
    const Theme theme = Theme::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    qreal total = 0;
    for (const KeyHintEntry& hint : m_hints) total += groupWidth(hint);
    // Three groups have two gaps. The check matters because the size is unsigned, and 0 - 1 would
    // wrap to a huge number.
    if (!m_hints.empty()) total += groupSpacing * qreal(m_hints.size() - 1);
    // At a width of 300 and a total of 200 the row starts at 50; a total wider than the widget
    // gives a negative start and is cut at both ends.
    qreal x = (width() - total) / 2;
    const qreal middle = rowHeight / 2.0;
    const QFont font = Theme::captionFont();
    const QFontMetricsF metrics(font);
    for (const KeyHintEntry& hint : m_hints) {
        const Keycap cap{hint.keys};
        const QSizeF capSize = cap.sizeHint();
        cap.paint(painter, QRectF(QPointF(x, middle - capSize.height() / 2), capSize), theme);
        x += capSize.width() + keySpacing;
        const qreal labelWidth = metrics.horizontalAdvance(hint.label);
        // Set again for every label, so it doesn't depend on the state in which the keycap's
        // painting leaves the painter.
        painter.setFont(font);
        painter.setPen(theme.secondaryLabel());
        // The extra pixel keeps rounding from clipping the last letter; x advances without it, in
        // line with groupWidth().
        painter.drawText(QRectF(x, 0, labelWidth + 1, rowHeight), Qt::AlignLeft | Qt::AlignVCenter, hint.label);
        x += labelWidth + groupSpacing;
    }
}

}  // namespace vanto
