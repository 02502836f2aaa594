#include "app/gui/views/strip/MediaStripThumbnail.h"

#include "app/base/popover/PopoverModel.h"
#include "app/base/words/Texts.h"
#include "app/gui/look/Theme.h"
#include "app/gui/look/ViewEnvironment.h"
#include "app/gui/views/item/ItemAccessibilityActions.h"
#include "app/gui/views/item/Thumbnail.h"
#include "app/gui/views/strip/MediaBadge.h"
#include "app/gui/views/strip/MediaStrip.h"
#include "app/gui/views/strip/RoundedRect.h"
#include "app/gui/views/strip/StackedThumbnail.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace vanto {

namespace {

// A picture as assistive technology sees it: one selectable button, its recognised text as the value, with the
// item's actions (the press pastes).
class ThumbnailAccessible : public QAccessibleWidget {
public:
    explicit ThumbnailAccessible(MediaStripThumbnail* thumbnail) : QAccessibleWidget(thumbnail, QAccessible::Button) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) return thumbnail()->accessibilityLabel();
        if (kind == QAccessible::Value) {
            const std::optional<std::string>& liveText = thumbnail()->item().liveText;
            return liveText && !liveText->empty() ? localizedFormat("Contains text: %@", {*liveText}) : QString();
        }
        return QAccessibleWidget::text(kind);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.selectable = true;
        state.selected = thumbnail()->state().isSelected;
        return state;
    }
    int childCount() const override { return 0; }
    QStringList actionNames() const override { return ItemAccessibilityActions::names(actions()); }
    void doAction(const QString& name) override { ItemAccessibilityActions::perform(actions(), name); }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    MediaStripThumbnail* thumbnail() const { return static_cast<MediaStripThumbnail*>(widget()); }
    std::vector<ItemAccessibilityActions::Action> actions() const { return thumbnail()->accessibilityActions(); }
};

QAccessibleInterface* thumbnailAccessibleFactory(const QString&, QObject* object) {
    auto* thumbnail = qobject_cast<MediaStripThumbnail*>(object);
    return thumbnail ? new ThumbnailAccessible(thumbnail) : nullptr;
}

// A line of `width` drawn inside the rounded rectangle's border.
void strokeInside(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color, qreal width) {
    const qreal half = width / 2;
    painter.setPen(QPen(color, width));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(rect.adjusted(half, half, -half, -half), radius - half, radius - half);
}

}  // namespace

MediaStripThumbnail::MediaStripThumbnail(MediaStrip& strip, PopoverModel& model, ClipItem item, QWidget* parent)
    : QWidget(parent), m_strip(strip), m_model(&model), m_item(std::move(item)), m_pointer(model) {
    static const bool installed = (QAccessible::installFactory(thumbnailAccessibleFactory), true);
    Q_UNUSED(installed);
    makeStack();
}

MediaStripThumbnail::~MediaStripThumbnail() = default;

void MediaStripThumbnail::makeStack() {
    m_stack.reset();
    if (!media().isGroup()) return;
    m_stack = std::make_unique<StackedThumbnail>(media(), m_item.id);
    connect(m_stack.get(), &StackedThumbnail::changed, this, qOverload<>(&QWidget::update));
}

void MediaStripThumbnail::setModel(PopoverModel* model) {
    m_model = model;
    m_pointer.setModel(model);
    m_state = {};
    makeStack();
}

void MediaStripThumbnail::setItem(ClipItem item) {
    if (item == m_item) return;
    m_item = std::move(item);
    makeStack();
    update();
}

void MediaStripThumbnail::setState(const State& state) {
    if (state == m_state) return;
    m_state = state;
    if (m_stack)
        m_stack->setRaised(state.isSelected || state.isHovered, ViewEnvironment::shared().appearance().reducedMotion);
    update();
}

QString MediaStripThumbnail::accessibilityLabel() const {
    return MediaStrip::accessibilityLabel(m_item, media(), m_strip.now());
}

void MediaStripThumbnail::paintEvent(QPaintEvent*) {
    const Theme theme = Theme::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = rect();
    if (m_stack) {
        m_stack->paint(painter, frame, theme);
    } else {
        painter.save();
        painter.setClipPath(roundedRect(frame, radius));
        Thumbnail{media(), m_item.id}.paint(painter, frame, theme);
        painter.restore();
        strokeInside(painter, frame, radius, theme.separator(), 0.5);
    }
    if (m_state.isSelected) {
        strokeInside(painter, frame, radius, theme.accent(), 3);
    } else if (m_state.isStripFocus) {
        QColor ring = theme.secondaryLabel();
        ring.setAlphaF(ring.alphaF() * 0.6f);
        strokeInside(painter, frame, radius, ring, 1.5);
    }
    const MediaBadge badge{media(), m_state.isSelected};
    painter.save();
    painter.setOpacity(m_state.dimsBadge ? dimmedBadgeOpacity : 1.0);
    badge.paint(painter, {5, frame.height() - 5 - badge.sizeHint().height()}, theme);
    painter.restore();
    if (m_state.pickNumber) {
        const QRectF circle(frame.width() - 5 - 18, 5, 18, 18);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme.accent());
        painter.drawEllipse(circle);
        painter.setPen(theme.selectedLabel());
        painter.setFont(Theme::font(11, QFont::Bold));
        painter.drawText(circle, Qt::AlignCenter, QString::number(*m_state.pickNumber));
    }
    if (m_state.isHovered && !m_state.isSelected) painter.fillPath(roundedRect(frame, radius), theme.hoverFill());
}

void MediaStripThumbnail::enterEvent(QEnterEvent*) {
    m_strip.setHovered(m_item.id);
}

void MediaStripThumbnail::leaveEvent(QEvent*) {
    m_strip.clearHovered(m_item.id);
}

void MediaStripThumbnail::mousePressEvent(QMouseEvent* event) {
    if (!m_pointer.press(m_item, *event)) QWidget::mousePressEvent(event);
}

std::vector<ItemAccessibilityActions::Action> MediaStripThumbnail::accessibilityActions() const {
    if (!m_model) return {};
    return ItemAccessibilityActions::actions(*m_model, m_item);
}

void MediaStripThumbnail::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!m_pointer.doubleClick(m_item, *event)) QWidget::mouseDoubleClickEvent(event);
}

void MediaStripThumbnail::contextMenuEvent(QContextMenuEvent* event) {
    m_pointer.openMenu(m_item, event->globalPos());
}

void MediaStripThumbnail::mouseMoveEvent(QMouseEvent* event) {
    m_pointer.move(*this, m_item, *event);
}

}  // namespace vanto
