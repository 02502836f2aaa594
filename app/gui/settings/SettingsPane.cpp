#include "app/gui/settings/SettingsPane.h"

#include <QEvent>

namespace vanto {

SettingsPane::SettingsPane(QWidget* content, QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    // Tab goes from control to control; the frame itself is no stop.
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The pane shows the window's own background, not a list's.
    viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    setWidget(content);
    content->installEventFilter(this);
}

int SettingsPane::naturalHeight(int width) const {
    const QWidget* pane = content();
    const int height = pane->hasHeightForWidth() ? pane->heightForWidth(width) : -1;
    return height >= 0 ? height : pane->sizeHint().height();
}

void SettingsPane::setNeedsScrolling(bool needs) {
    if (needs == m_needsScrolling) return;
    m_needsScrolling = needs;
    setVerticalScrollBarPolicy(needs ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

bool SettingsPane::eventFilter(QObject* watched, QEvent* event) {
    // A change anywhere inside the pane reaches the content's own layout as a layout request.
    if (watched == widget() && event->type() == QEvent::LayoutRequest) emit contentLayoutChanged();
    return QScrollArea::eventFilter(watched, event);
}

bool SettingsPane::viewportEvent(QEvent* event) {
    // A pane that fits never moves under the wheel, even while the window is still growing to its height.
    if (event->type() == QEvent::Wheel && !m_needsScrolling) return false;
    return QScrollArea::viewportEvent(event);
}

}  // namespace vanto
