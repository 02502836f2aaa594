#pragma once

#include "app/gui/look/PanelBackground.h"

#include <QImage>
#include <QWidget>

namespace vanto {

// A floating surface's chrome around its content: the panel background under it, the border over it, and the
// transparent shadow margin around it. As a top-level window it keeps its window shape in step with its size and
// the desktop's preferences (set translucency before the window is first shown: `makeTranslucent`).
class PanelSurface : public QWidget {
    Q_OBJECT

public:
    explicit PanelSurface(qreal cornerRadius, QWidget* parent = nullptr);

    // Takes ownership; replaces the previous content.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }
    // The outline within the widget: all of it but the shadow margin.
    QRectF outline() const;
    const PanelBackground& background() const { return m_background; }
    // A new outline (an arrow that moved); the window's shape follows.
    void setShape(const PanelShape& shape);
    // For a top-level window: its pixels may be transparent (the shadow).
    void makeTranslucent();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    class BorderLayer;

    // The chrome as it looks now, drawn into images once for the size and look, then copied in bands at each repaint,
    // so that no keystroke fills the outline or strokes the border again (see ImageBands).
    struct Look {
        QSize size;
        qreal scale = 0;
        PanelShape shape;
        QRgb fill = 0;
        PanelBackground::Variant variant = PanelBackground::Variant::material;
        QRgb border = 0;
        qreal borderWidth = 0;
        bool cutsWindow = false;

        friend bool operator==(const Look&, const Look&) = default;
    };
    struct Layer {
        Look look;
        QImage image;
    };
    using Painting = void (PanelBackground::*)(QPainter&, const QRectF&, const Theme&) const;

    Look look() const;
    // The layer as `paint` draws it for the look of now.
    const QImage& image(Layer& layer, Painting paint);
    void shapeWindow();
    // The surface is its window, or fills the window that shows it: the window is cut to its outline.
    bool cutsItsWindow() const;

    PanelBackground m_background;
    QWidget* m_content = nullptr;
    BorderLayer* m_border = nullptr;
    Layer m_backgroundLayer;
    Layer m_borderLayer;
};

}  // namespace vanto
