#include "app/gui/look/KeyPairRow.h"

#include "app/gui/look/Keycap.h"
#include "app/gui/look/Theme.h"
#include "app/gui/look/ViewEnvironment.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace vanto {

KeyPairRow::KeyPairRow(std::vector<Pair> pairs, QWidget* parent) : QWidget(parent), m_pairs(std::move(pairs)) {
    // Not fixed: a fixed height would hold the row to its one-line size hint.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, this, qOverload<>(&QWidget::update));
}

qreal KeyPairRow::pairWidth(const Pair& pair) {
    return Keycap{pair.keys}.sizeHint().width() + keySpacing +
           QFontMetricsF(Theme::captionFont()).horizontalAdvance(pair.label);
}

qreal KeyPairRow::oneLineWidth() const {
    qreal total = 0;
    for (const Pair& pair : m_pairs) total += pairWidth(pair);
    if (!m_pairs.empty()) total += pairSpacing * qreal(m_pairs.size() - 1);
    return std::ceil(total);
}

std::vector<std::vector<KeyPairRow::Pair>> KeyPairRow::lines(qreal width) const {
    if (oneLineWidth() <= width) return {m_pairs};
    std::vector<std::vector<Pair>> out;
    for (const Pair& pair : m_pairs) out.push_back({pair});
    return out;
}

int KeyPairRow::heightForWidth(int width) const {
    return int(lineHeight) * int(std::max<std::size_t>(1, lines(width).size()));
}

QSize KeyPairRow::sizeHint() const {
    return {int(oneLineWidth()), int(lineHeight)};
}

void KeyPairRow::paintLine(QPainter& painter, const std::vector<Pair>& line, const QRectF& band, const Theme& theme) {
    const QFont font = Theme::captionFont();
    const QFontMetricsF metrics(font);
    qreal total = 0;
    for (const Pair& pair : line) total += pairWidth(pair);
    if (!line.empty()) total += pairSpacing * qreal(line.size() - 1);
    qreal x = band.left() + (band.width() - total) / 2;
    const qreal middle = band.center().y();
    for (const Pair& pair : line) {
        const Keycap cap{pair.keys};
        const QSizeF capSize = cap.sizeHint();
        cap.paint(painter, QRectF(QPointF(x, middle - capSize.height() / 2), capSize), theme);
        x += capSize.width() + keySpacing;
        const qreal labelWidth = metrics.horizontalAdvance(pair.label);
        painter.setFont(font);
        painter.setPen(theme.secondaryLabel());
        painter.drawText(QRectF(x, band.top(), labelWidth + 1, band.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         pair.label);
        x += labelWidth + pairSpacing;
    }
}

void KeyPairRow::paintEvent(QPaintEvent*) {
    const Theme theme = Theme::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    qreal top = 0;
    for (const std::vector<Pair>& line : lines(width())) {
        paintLine(painter, line, QRectF(0, top, width(), lineHeight), theme);
        top += lineHeight;
    }
}

}  // namespace vanto
