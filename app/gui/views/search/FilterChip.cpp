#include "app/gui/views/search/FilterChip.h"

#include "app/base/words/Texts.h"
#include "app/gui/look/Symbols.h"
#include "app/gui/look/Theme.h"
#include "app/gui/views/search/FilterIcon.h"
#include "core/settings/KeyNames.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace vanto {

namespace {

constexpr qreal leadingPadding = 5;
constexpr qreal gap = 4;

QFont nameFont() {
    return Theme::font(12, QFont::Medium);
}

QString removeActionName() {
    return localized("Remove");
}

// A chip as assistive technology sees it: one element named after the filter, with a named remove action.
class ChipAccessible : public QAccessibleWidget {
public:
    explicit ChipAccessible(FilterChip* chip) : QAccessibleWidget(chip, QAccessible::Button) {}

    QString text(QAccessible::Text kind) const override {
        if (kind != QAccessible::Name) return QAccessibleWidget::text(kind);
        return localizedFormat("Filter, %@", {chip()->token().displayName()});
    }
    int childCount() const override { return 0; }
    QStringList actionNames() const override { return {removeActionName()}; }
    void doAction(const QString& name) override {
        if (name == removeActionName()) chip()->remove();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    FilterChip* chip() const { return static_cast<FilterChip*>(widget()); }
};

QAccessibleInterface* chipAccessibleFactory(const QString&, QObject* object) {
    auto* chip = qobject_cast<FilterChip*>(object);
    return chip ? new ChipAccessible(chip) : nullptr;
}

}  // namespace

FilterChip::FilterChip(SearchToken token, std::function<void()> remove, QWidget* parent)
    : QWidget(parent), m_token(std::move(token)), m_remove(std::move(remove)) {
    static const bool installed = (QAccessible::installFactory(chipAccessibleFactory), true);
    Q_UNUSED(installed);
    setToolTip(help(m_token));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
}

QString FilterChip::help(const SearchToken& token) {
    const std::string text = KeyNames::inSentence(
        Localization::format("%@ · Click × or press ⌫ at the start of the field to remove", {token.tag()}, {}));
    return QString::fromStdString(text);
}

qreal FilterChip::nameWidth() const {
    return std::ceil(QFontMetricsF(nameFont()).horizontalAdvance(name()));
}

QSize FilterChip::sizeHint() const {
    const qreal trailing = m_isHovered ? gap + markSize + 4 : 8;
    return {int(leadingPadding + iconSize + gap + nameWidth() + trailing), int(height)};
}

QRectF FilterChip::markRect() const {
    if (!m_isHovered) return {};
    return {width() - 4 - markSize, (height - markSize) / 2, markSize, markSize};
}

void FilterChip::setHovered(bool hovered) {
    if (hovered == m_isHovered) return;
    m_isHovered = hovered;
    updateGeometry();
    QWidget::update();
}

void FilterChip::enterEvent(QEnterEvent*) {
    setHovered(true);
}

void FilterChip::leaveEvent(QEvent*) {
    setHovered(false);
}

void FilterChip::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && markRect().contains(event->position())) {
        m_remove();
        return;
    }
    QWidget::mousePressEvent(event);
}

void FilterChip::paintEvent(QPaintEvent*) {
    const Theme theme = Theme::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF chip(0, 0, width(), height);
    QPainterPath shape;
    shape.addRoundedRect(chip, radius, radius);
    painter.fillPath(shape.translated(0, 0.5), QColor(0, 0, 0, 31));
    painter.fillPath(shape, theme.control());
    painter.setPen(QPen(theme.separator(), 0.5));
    painter.drawRoundedRect(chip.adjusted(0.25, 0.25, -0.25, -0.25), radius - 0.25, radius - 0.25);

    qreal x = leadingPadding;
    FilterIcon{m_token, iconSize}.paint(painter, {x, (height - iconSize) / 2, iconSize, iconSize}, theme);
    x += iconSize + gap;
    painter.setFont(nameFont());
    painter.setPen(theme.label());
    painter.drawText(QRectF(x, 0, nameWidth(), height), Qt::AlignLeft | Qt::AlignVCenter, name());
    if (m_isHovered) Symbols::paint(painter, markRect().adjusted(2, 2, -2, -2), "xmark", theme.secondaryLabel());
}

}  // namespace vanto
