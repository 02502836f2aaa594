#include "app/gui/views/parts/PopoverButton.h"

#include "app/gui/look/TapAction.h"
#include "app/gui/look/ViewEnvironment.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace vanto {

namespace {

QFont shortcutFont() {
    return Theme::font(11);
}

}  // namespace

PopoverButton::PopoverButton(QString title, std::function<void()> action, QWidget* parent)
    : QWidget(parent), m_title(std::move(title)) {
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(m_title);
    setToolTip(m_title);
    TapAction::attach(*this, std::move(action)).setHitArea([this](const QPointF& point) {
        QPainterPath hitArea;
        hitArea.addRoundedRect(buttonRect(), radius, radius);
        return hitArea.contains(point);
    });
    connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, this, qOverload<>(&QWidget::update));
}

void PopoverButton::setTitle(QString title) {
    m_title = std::move(title);
    setAccessibleName(m_title);
    updateGeometry();
    update();
}

void PopoverButton::setProminent(bool isProminent) {
    m_isProminent = isProminent;
    updateGeometry();
    update();
}

void PopoverButton::setShortcut(std::optional<QString> shortcut, bool showsShortcut) {
    m_shortcut = std::move(shortcut);
    m_showsShortcut = showsShortcut;
    updateGeometry();
    update();
}

void PopoverButton::setFocused(bool isFocused) {
    m_isFocused = isFocused;
    update();
}

void PopoverButton::setHelp(std::optional<QString> help) {
    m_help = std::move(help);
    setToolTip(m_help.value_or(m_title));
}

std::optional<QString> PopoverButton::shownShortcut() const {
    return m_showsShortcut ? m_shortcut : std::nullopt;
}

QFont PopoverButton::titleFont() const {
    return Theme::font(12, m_isProminent ? QFont::DemiBold : QFont::Normal);
}

QSize PopoverButton::sizeHint() const {
    qreal width = QFontMetricsF(titleFont()).horizontalAdvance(m_title);
    if (const auto shortcut = shownShortcut())
        width += spacing + QFontMetricsF(shortcutFont()).horizontalAdvance(*shortcut);
    width += 2 * horizontalPadding + 2 * focusRingMargin;
    return {int(std::ceil(width)), int(height + 2 * focusRingMargin)};
}

QRectF PopoverButton::buttonRect() const {
    return QRectF(rect()).adjusted(focusRingMargin, focusRingMargin, -focusRingMargin, -focusRingMargin);
}

void PopoverButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (isEnabled()) {
        paintButton(painter);
        return;
    }
    // Disabled, the button fades as a whole: drawn apart, then laid down at reduced opacity.
    const qreal scale = painter.device()->devicePixelRatioF();
    QPixmap layer(size() * scale);
    layer.setDevicePixelRatio(scale);
    layer.fill(Qt::transparent);
    QPainter layerPainter(&layer);
    paintButton(layerPainter);
    layerPainter.end();
    painter.setOpacity(disabledOpacity);
    painter.drawPixmap(0, 0, layer);
}

void PopoverButton::paintButton(QPainter& painter) const {
    const Theme theme = Theme::current();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF button = buttonRect();
    if (!m_isProminent) {
        // A soft half-pixel shadow under the resting button.
        QColor shadow(Qt::black);
        shadow.setAlphaF(0.12f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(shadow);
        painter.drawRoundedRect(button.translated(0, 0.5), radius, radius);
    }
    QColor face;
    if (m_isProminent) {
        face = theme.accent();
        face.setAlphaF(m_isHovered ? 0.85f : 1.0f);
    } else {
        face = m_isHovered ? theme.fill() : theme.control();
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(face);
    painter.drawRoundedRect(button, radius, radius);
    if (!m_isProminent) {
        painter.setPen(QPen(theme.separator(), 0.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(button.adjusted(0.25, 0.25, -0.25, -0.25), radius, radius);
    }

    // The title and shortcut, centred as one line.
    const QFont font = titleFont();
    const qreal titleWidth = QFontMetricsF(font).horizontalAdvance(m_title);
    const auto shortcut = shownShortcut();
    const qreal shortcutWidth = shortcut ? QFontMetricsF(shortcutFont()).horizontalAdvance(*shortcut) : 0;
    const qreal contentWidth = titleWidth + (shortcut ? spacing + shortcutWidth : 0);
    qreal x = button.center().x() - contentWidth / 2;
    painter.setFont(font);
    painter.setPen(m_isProminent ? theme.selectedLabel() : theme.label());
    painter.drawText(QRectF(x, button.top(), titleWidth, button.height()), Qt::AlignVCenter | Qt::AlignLeft, m_title);
    if (shortcut) {
        x += titleWidth + spacing;
        QColor color = m_isProminent ? theme.selectedLabel() : theme.secondaryLabel();
        if (m_isProminent) color.setAlphaF(color.alphaF() * 0.75f);
        painter.setFont(shortcutFont());
        painter.setPen(color);
        painter.drawText(QRectF(x, button.top(), shortcutWidth, button.height()), Qt::AlignVCenter | Qt::AlignLeft,
                         *shortcut);
    }

    if (m_isFocused) {
        const qreal ring = 2;
        const QRectF outer = button.adjusted(-focusRingMargin, -focusRingMargin, focusRingMargin, focusRingMargin);
        painter.setPen(QPen(theme.focusRing(), ring));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(outer.adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2), 8 - ring / 2, 8 - ring / 2);
    }
}

void PopoverButton::enterEvent(QEnterEvent*) {
    m_isHovered = true;
    update();
}

void PopoverButton::leaveEvent(QEvent*) {
    m_isHovered = false;
    update();
}

void PopoverButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) update();
    QWidget::changeEvent(event);
}

}  // namespace vanto
