#pragma once

#include <QObject>
#include <QPointF>

#include <functional>

class QWidget;

namespace vanto {

// Makes a widget act as a button: a click in its hit area (its whole rectangle unless set) runs the action, and
// assistive technology sees a button whose default action runs it too; both only while the widget is enabled.
class TapAction : public QObject {
    Q_OBJECT

public:
    // The tap action becomes a child of the widget.
    static TapAction& attach(QWidget& widget, std::function<void()> action);
    // The tap action of the widget, if it has one.
    static TapAction* of(const QObject* widget);

    void setHitArea(std::function<bool(const QPointF&)> hits) { m_hits = std::move(hits); }
    // A button that is one of several to choose from (a row of a list) tells assistive technology which is chosen.
    void setSelected(bool selected);
    bool isSelectable() const { return m_isSelectable; }
    bool isSelected() const { return m_isSelected; }
    // Runs the action when the widget is enabled.
    void trigger();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TapAction(QWidget& widget, std::function<void()> action);
    bool hits(const QPointF& point) const;

    QWidget& m_widget;
    std::function<void()> m_action;
    std::function<bool(const QPointF&)> m_hits;
    bool m_isPressed = false;
    bool m_isSelectable = false;
    bool m_isSelected = false;
};

}  // namespace vanto
