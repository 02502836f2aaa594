#include "app/gui/look/AccessibleElement.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QString>
#include <QVariant>
#include <QWidget>

namespace vanto::AccessibleElement {

namespace {

constexpr const char* markedRoleProperty = "vantoAccessibleRole";

// A marked widget: its role, and no children.
class MarkedAccessible : public QAccessibleWidget {
public:
    MarkedAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
};

QAccessibleInterface* markedAccessibleFactory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) return nullptr;
    const QVariant role = widget->property(markedRoleProperty);
    return role.isValid() ? new MarkedAccessible(widget, QAccessible::Role(role.toInt())) : nullptr;
}

void mark(QWidget& widget, QAccessible::Role role, const QString& name) {
    // Asked before the factories of the widgets' own classes (a text block's, a label's), which may have been
    // installed after this one.
    QAccessible::removeFactory(markedAccessibleFactory);
    QAccessible::installFactory(markedAccessibleFactory);
    widget.setProperty(markedRoleProperty, int(role));
    // An interface made before (setting a name makes one) would keep the class's own role: let it be made again.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&widget);
        made && (!dynamic_cast<MarkedAccessible*>(made) || made->role() != role))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    widget.setAccessibleName(name);
}

}  // namespace

void markHeading(QWidget& widget, const QString& name) {
    mark(widget, QAccessible::Heading, name);
}

void markSingle(QWidget& widget, const QString& name) {
    mark(widget, QAccessible::StaticText, name);
}

}  // namespace vanto::AccessibleElement
