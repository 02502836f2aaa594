/*
 * Paints a panel from two cached images, the background under the content and the border over it,
 * and cuts the window to the same outline. Both paint events go through image(), which redraws a
 * layer only when look() differs from the look that layer was drawn for. A change of size, shape
 * or view environment reshapes the window, and showing it does so again, because shapeWindow()
 * does nothing until the window has a native handle.
 */
#include "app/gui/look/PanelSurface.h"

#include "app/gui/look/ImageBands.h"
#include "app/gui/look/ViewEnvironment.h"

#include <QPaintEvent>
#include <QPainter>

#include <QVBoxLayout>

namespace vanto {

// Draws the border above the content; clicks pass through it.
class PanelSurface::BorderLayer : public QWidget {
public:
    explicit BorderLayer(PanelSurface& surface) : QWidget(&surface), m_surface(surface) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        const QImage& border = m_surface.image(m_surface.m_borderLayer, &PanelBackground::paintBorder);
        // The content's repaints (a keystroke's rows) lie mostly where the border's image is clear.
        const QRegion inside = m_surface.m_background.insideBorder(m_surface.outline(), Theme::current());
        for (const QRect& part : event->region() - inside) ImageBands::draw(painter, border, part);
    }

private:
    PanelSurface& m_surface;
};

PanelSurface::PanelSurface(qreal cornerRadius, QWidget* parent)
    : QWidget(parent), m_background{PanelShape{cornerRadius}}, m_border(new BorderLayer(*this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(int(OuterShadow::margin), int(OuterShadow::margin), int(OuterShadow::margin),
                               int(OuterShadow::margin));
    layout->setSpacing(0);
    connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, this, [this] {
        shapeWindow();
        update();
        m_border->update();
    });
}

void PanelSurface::setContent(QWidget* content) {
    if (m_content) delete m_content;
    m_content = content;
    // Deleting the old content has already taken it out of the layout, so the new one fills the
    // panel alone; null leaves the panel empty.
    if (content) layout()->addWidget(content);
    // A newly added child stacks above its siblings, so the border has to be brought back over the
    // content.
    m_border->raise();
}

QRectF PanelSurface::outline() const {
    const qreal margin = OuterShadow::margin;
    return QRectF(rect()).adjusted(margin, margin, -margin, -margin);
}

void PanelSurface::setShape(const PanelShape& shape) {
    if (m_background.shape == shape) return;
    m_background.shape = shape;
    shapeWindow();
    update();
    m_border->update();
}

void PanelSurface::makeTranslucent() {
    setAttribute(Qt::WA_TranslucentBackground);
}

void PanelSurface::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    ImageBands::draw(painter, image(m_backgroundLayer, &PanelBackground::paintBackground), event->rect());
}

PanelSurface::Look PanelSurface::look() const {
    const Theme& theme = Theme::current();
    const PanelBackground::Border border = PanelBackground::border(theme);
    // Whatever the painting depends on has to be among these values, or the cached images stay
    // stale when it changes.
    return {size(),
            devicePixelRatioF(),
            m_background.shape,
            theme.solidBackground().rgba(),
            PanelBackground::variant(theme.appearance()),
            border.color.rgba(),
            border.width,
            cutsItsWindow()};
}

const QImage& PanelSurface::image(Layer& layer, Painting paint) {
    const Look now = look();
    if (now == layer.look && !layer.image.isNull()) return layer.image;
    layer.look = now;
    // Set before painting, so that the background is drawn with the same value the layer's look
    // records.
    m_background.cutsWindow = now.cutsWindow;
    // The image holds device pixels: a surface of 200 by 100 at scale 2 gets 400 by 200, and the
    // ratio set next lets the painter go on in logical units.
    layer.image = QImage(now.size * now.scale, QImage::Format_ARGB32_Premultiplied);
    layer.image.setDevicePixelRatio(now.scale);
    layer.image.fill(Qt::transparent);
    QPainter painter(&layer.image);
    ImageBands::paintClipped(painter, QRectF(QPointF(), now.size), now.scale,
                             [&] { (m_background.*paint)(painter, outline(), Theme::current()); });
    return layer.image;
}

void PanelSurface::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The border is not in the layout, so it is sized by hand to cover the whole surface, margin
    // included.
    m_border->setGeometry(rect());
    m_border->raise();
    shapeWindow();
}

void PanelSurface::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    shapeWindow();
}

bool PanelSurface::cutsItsWindow() const {
    const QWidget* shown = window();
    return shown == this || geometry() == shown->rect();
}

void PanelSurface::shapeWindow() {
    // Either way the window is cut to the outline, so that no shadow margin shows black where nothing composites.
    QWidget* shown = window();
    // A surface inside a larger window must not cut that window to its own outline.
    if (!shown->windowHandle() || !cutsItsWindow()) return;
    m_background.shapeWindow(*shown, outline(), ViewEnvironment::shared().appearance());
}

}  // namespace vanto
