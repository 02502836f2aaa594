#include "app/gui/previews/ColorPreview.h"

#include "app/gui/look/Theme.h"
#include "app/gui/look/ViewEnvironment.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vanto {

namespace {

float channel(double value) {
    return std::isnan(value) ? 0.0f : float(std::clamp(value, 0.0, 1.0));
}

}  // namespace

class ColorPreview::Swatch : public QWidget {
public:
    Swatch(QColor color, QWidget* parent) : QWidget(parent), m_color(color) {
        setFixedHeight(int(swatchHeight));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const Theme theme = Theme::current();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        painter.drawRoundedRect(QRectF(rect()), swatchRadius, swatchRadius);
        // A 1-pixel border inside the edge, so that a colour like the background still shows its shape.
        painter.setPen(QPen(theme.separator(), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), swatchRadius - 0.5, swatchRadius - 0.5);
    }

private:
    QColor m_color;
};

std::vector<ColorPreview::Row> ColorPreview::rows(const ColorValue& color, ColorFormat chosen) {
    std::vector<Row> rows;
    for (const ColorFormat format : ColorFormats::allCases) {
        const std::string_view label = ColorFormats::label(format);
        rows.push_back({QString::fromUtf8(label.data(), qsizetype(label.size())),
                        QString::fromStdString(color.string(format)), format == chosen});
    }
    return rows;
}

QColor ColorPreview::swatchColor(const ColorValue& color) {
    return QColor::fromRgbF(channel(color.red), channel(color.green), channel(color.blue), channel(color.alpha));
}

ColorPreview::ColorPreview(const ColorValue& color, ColorFormat chosen, QWidget* parent) : QWidget(parent) {
    const Theme theme = Theme::current();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(spacing);
    column->addStretch(1);
    auto* swatch = new Swatch(swatchColor(color), this);
    // Only a picture of the colour: the table says it in words.
    swatch->setAccessibleName(QString());
    column->addWidget(swatch);

    auto* table = new QGridLayout;
    table->setHorizontalSpacing(columnSpacing);
    table->setVerticalSpacing(rowSpacing);
    int line = 0;
    for (const Row& row : rows(color, chosen)) {
        auto* label = new QLabel(row.label, this);
        label->setFont(Theme::font(11, QFont::DemiBold));
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, row.isChosen ? theme.accent() : theme.secondaryLabel());
        label->setPalette(palette);
        auto* value = new QLabel(row.value, this);
        value->setFont(Theme::monospacedFont(13));
        value->setTextFormat(Qt::PlainText);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        table->addWidget(label, line, 0, Qt::AlignLeft | Qt::AlignVCenter);
        table->addWidget(value, line, 1, Qt::AlignLeft | Qt::AlignVCenter);
        ++line;
    }
    table->setColumnStretch(2, 1);
    column->addLayout(table);
    column->addStretch(1);
}

}  // namespace vanto
