#pragma once

#include "app/base/popover/InfoBubble.h"

#include <QPointer>
#include <QRectF>

#include <optional>

class QWidget;

namespace vanto {

class PopoverModel;

// Asks the panel for the explanation of a badge while the pointer rests on it: entering the badge writes the
// request with the badge's screen rectangle, leaving clears it. A badge that goes away (another badge or none
// takes its place, or its row goes) clears only its own request. The panel delays the bubble itself.
class InfoBubbleHover {
public:
    explicit InfoBubbleHover(PopoverModel& model) : m_model(&model) {}
    ~InfoBubbleHover() { setContent(std::nullopt); }
    InfoBubbleHover(const InfoBubbleHover&) = delete;
    InfoBubbleHover& operator=(const InfoBubbleHover&) = delete;

    // The badge follows another model (a new opening's), or none; its request on the model before is cleared.
    void setModel(PopoverModel* model);
    // What the badge shown now explains; none for a badge without a bubble.
    void setContent(std::optional<InfoBubble::Content> content);
    const std::optional<InfoBubble::Content>& content() const { return m_content; }
    // The pointer moved within `widget`; `badge` is the badge's rectangle in it.
    void pointerMoved(const QWidget& widget, const QRectF& badge, const QPointF& pointer);
    void pointerLeft();

    // The rectangle of `widget` in Qt's global coordinates (the panel turns it into placement coordinates, at the
    // one seam for it); none when the widget is not on a screen.
    static std::optional<QRectF> screenFrame(const QWidget& widget, const QRectF& rect);

private:
    QPointer<PopoverModel> m_model;
    std::optional<InfoBubble::Content> m_content;
    bool m_isInside = false;
};

}  // namespace vanto
