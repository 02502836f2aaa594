#include "app/gui/views/notices/InfoBubbleHover.h"

#include "app/base/popover/PopoverModel.h"

#include <QWidget>

namespace vanto {

std::optional<QRectF> InfoBubbleHover::screenFrame(const QWidget& widget, const QRectF& rect) {
    if (!widget.isVisible() || !widget.window()->windowHandle()) return std::nullopt;
    return QRectF(widget.mapToGlobal(rect.topLeft()), rect.size());
}

void InfoBubbleHover::setContent(std::optional<InfoBubble::Content> content) {
    if (content == m_content) return;
    if (m_model && m_content && m_model->infoBubble() && m_model->infoBubble()->content == *m_content)
        m_model->setInfoBubble(std::nullopt);
    m_content = std::move(content);
    m_isInside = false;
}

void InfoBubbleHover::setModel(PopoverModel* model) {
    pointerLeft();
    m_model = model;
}

void InfoBubbleHover::pointerMoved(const QWidget& widget, const QRectF& badge, const QPointF& pointer) {
    const bool inside = m_content && badge.contains(pointer);
    if (inside == m_isInside || !m_model) return;
    m_isInside = inside;
    if (!inside) {
        m_model->setInfoBubble(std::nullopt);
        return;
    }
    const std::optional<QRectF> frame = screenFrame(widget, badge);
    m_model->setInfoBubble(frame ? std::optional<InfoBubble>(InfoBubble{*frame, *m_content}) : std::nullopt);
}

void InfoBubbleHover::pointerLeft() {
    if (!m_isInside) return;
    m_isInside = false;
    if (m_model) m_model->setInfoBubble(std::nullopt);
}

}  // namespace vanto
