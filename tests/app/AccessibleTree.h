#pragma once

#include <QAccessible>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

namespace vanto::testing {

// One element as assistive technology walks a window: its role, its name and how many children it shows.
struct AccessibleNode {
    QAccessible::Role role;
    QString name;
    int childCount;
};

// Every element under `widget` (itself included), depth first in the order a screen reader reads them.
inline std::vector<AccessibleNode> accessibleTree(QWidget& widget) {
    std::vector<AccessibleNode> nodes;
    std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* element) {
        if (!element) return;
        nodes.push_back({element->role(), element->text(QAccessible::Name), element->childCount()});
        for (int i = 0; i < element->childCount(); ++i) walk(element->child(i));
    };
    walk(QAccessible::queryAccessibleInterface(&widget));
    return nodes;
}

// The names of the elements of one role, in reading order.
inline QStringList accessibleNames(const std::vector<AccessibleNode>& nodes, QAccessible::Role role) {
    QStringList names;
    for (const AccessibleNode& node : nodes)
        if (node.role == role) names << node.name;
    return names;
}

}  // namespace vanto::testing
