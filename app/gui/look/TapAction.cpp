/*
 * Makes a plain widget behave as a button through an event filter and an accessibility factory.
 * Mouse clicks and the assistive press action both end in trigger(), which checks that the widget
 * is enabled. The tap action is a direct child of its widget, and that is how of() finds it again
 * for the accessible object, without a separate registry.
 */
#include "app/gui/look/TapAction.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QWidget>

namespace vanto {

namespace {

// A tappable widget as assistive technology sees it: a button that presses by running the tap action.
class TapAccessible : public QAccessibleWidget {
public:
    explicit TapAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Button) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        // Looked up at each call, so the state reported is the current one.
        if (const TapAction* tap = TapAction::of(object())) {
            state.selectable = tap->isSelectable();
            state.selected = tap->isSelected();
        }
        return state;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name != pressAction()) return;
        if (TapAction* tap = TapAction::of(object())) tap->trigger();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

QAccessibleInterface* tapAccessibleFactory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    // Null leaves the object to Qt's other factories, so widgets without a tap action keep their
    // usual accessible object.
    return widget && TapAction::of(widget) ? new TapAccessible(widget) : nullptr;
}

}  // namespace

TapAction& TapAction::attach(QWidget& widget, std::function<void()> action) {
    // The factory serves the whole application, so it is installed only once, at the first
    // attachment.
    static const bool installed = (QAccessible::installFactory(tapAccessibleFactory), true);
    Q_UNUSED(installed);
    auto* tap = new TapAction(widget, std::move(action));
    // An accessible object made before (setting a name makes one) would not be a button: let it be made again.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&widget);
        made && made->role() != QAccessible::Button)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    return *tap;
}

TapAction* TapAction::of(const QObject* widget) {
    // Only direct children are searched, so a container is not taken for a button because of a
    // tappable widget inside it.
    return widget ? widget->findChild<TapAction*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

TapAction::TapAction(QWidget& widget, std::function<void()> action)
    : QObject(&widget), m_widget(widget), m_action(std::move(action)) {
    widget.installEventFilter(this);
}

void TapAction::setSelected(bool selected) {
    // Set even when the value stays the same: a first call with false makes the widget a
    // selectable one that is not selected.
    m_isSelectable = true;
    if (selected == m_isSelected) return;
    m_isSelected = selected;
    QAccessible::State changed;
    // This marks which flag changed, not its new value; listeners read that from the accessible
    // object's state().
    changed.selected = true;
    QAccessibleStateChangeEvent event(&m_widget, changed);
    QAccessible::updateAccessibility(&event);
}

void TapAction::trigger() {
    if (m_widget.isEnabled() && m_action) m_action();
}

bool TapAction::hits(const QPointF& point) const {
    return m_hits ? m_hits(point) : QRectF(m_widget.rect()).contains(point);
}

bool TapAction::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &m_widget) return false;
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        // Qt sends a double click in place of the second press, so without this case the second of
        // two quick clicks would not run the action.
        case QEvent::MouseButtonDblClick: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton) return false;
            m_isPressed = hits(m_widget.mapFromGlobal(mouse->globalPosition()));
            // A press outside the hit area is passed on to the widget, and its release will be
            // too.
            return m_isPressed;
        }
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton || !m_isPressed) return false;
            // Cleared before the action runs, so that events handled during the action do not see
            // an old press.
            m_isPressed = false;
            if (hits(m_widget.mapFromGlobal(mouse->globalPosition()))) trigger();
            // The press was consumed, so its release is as well, even when the pointer has left
            // the hit area and nothing runs.
            return true;
        }
        default:
            return false;
    }
}

}  // namespace vanto
