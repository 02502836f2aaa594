#include "app/look/PanelSurface.h"

#include "app/look/ViewEnvironment.h"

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
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        m_surface.background().paintBorder(painter, m_surface.outline(), Theme::current());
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
    if (content) layout()->addWidget(content);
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

void PanelSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    m_background.paintBackground(painter, outline(), Theme::current());
}

void PanelSurface::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_border->setGeometry(rect());
    m_border->raise();
    shapeWindow();
}

void PanelSurface::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    shapeWindow();
}

void PanelSurface::shapeWindow() {
    // The surface is a window of its own or fills the window that shows it (an overlay panel): either way that
    // window is cut to the outline, so that no shadow margin shows black where nothing composites.
    QWidget* shown = window();
    if (!shown->windowHandle() || (shown != this && geometry() != shown->rect())) return;
    m_background.shapeWindow(*shown, outline(), ViewEnvironment::shared().appearance());
}

}  // namespace vanto
