#include "app/gui/views/notices/PasteToast.h"

#include "app/base/words/ShownText.h"
#include "app/gui/look/Symbols.h"
#include "app/gui/look/Theme.h"

#include <QFontMetricsF>
#include <QLayout>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vanto {

// The badge and both lines, drawn as one element.
class PasteToast::Content : public QWidget {
public:
    Content(QString title, QString detail, QWidget* parent)
        : QWidget(parent), m_title(std::move(title)), m_detail(std::move(detail)) {
        const QSizeF size = contentSize(m_title, m_detail);
        setFixedSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
        setAccessibleName(accessibleLabel(m_title, m_detail));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const Theme theme = Theme::current();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF badge = badgeFrame(size());
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme.accent());
        painter.drawRoundedRect(badge, badgeRadius, badgeRadius);
        const qreal symbol = 15;
        Symbols::paint(painter, QRectF(badge.center() - QPointF(symbol / 2, symbol / 2), QSizeF(symbol, symbol)),
                       QStringLiteral("checkmark.rectangle.portrait"), theme.selectedLabel());

        const QFontMetricsF titleMetrics(titleFont());
        const QFontMetricsF detailMetrics(detailFont());
        const qreal textHeight = titleMetrics.height() + lineSpacing + detailMetrics.height();
        const qreal x = badge.right() + spacing;
        const qreal top = (height() - textHeight) / 2;
        painter.setFont(titleFont());
        painter.setPen(theme.label());
        painter.drawText(QPointF(x, top + titleMetrics.ascent()), m_title);
        painter.setFont(detailFont());
        painter.setPen(theme.secondaryLabel());
        painter.drawText(QPointF(x, top + titleMetrics.height() + lineSpacing + detailMetrics.ascent()), m_detail);
    }

private:
    QString m_title;
    QString m_detail;
};

QFont PasteToast::titleFont() {
    return Theme::font(14, QFont::DemiBold);
}

QFont PasteToast::detailFont() {
    return Theme::font(12);
}

QSizeF PasteToast::contentSize(const QString& title, const QString& detail) {
    const QFontMetricsF titleMetrics(titleFont());
    const QFontMetricsF detailMetrics(detailFont());
    const qreal textWidth = std::max(titleMetrics.horizontalAdvance(title), detailMetrics.horizontalAdvance(detail));
    const qreal textHeight = titleMetrics.height() + lineSpacing + detailMetrics.height();
    return {leadingPadding + badgeSize + spacing + textWidth + trailingPadding,
            2 * verticalPadding + std::max(badgeSize, textHeight)};
}

QRectF PasteToast::badgeFrame(const QSizeF& content) {
    return {leadingPadding, (content.height() - badgeSize) / 2, badgeSize, badgeSize};
}

QString PasteToast::accessibleLabel(const QString& title, const QString& detail) {
    return detail.isEmpty() ? title : title + QStringLiteral(", ") + detail;
}

PasteToast::PasteToast(QString title, QString detail, QWidget* parent) : PanelSurface(cornerRadius, parent) {
    // The lines may name an application or an item.
    setContent(new Content(shownText(title.toStdString()), shownText(detail.toStdString()), this));
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace vanto
