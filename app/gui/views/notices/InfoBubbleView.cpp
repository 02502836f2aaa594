#include "app/gui/views/notices/InfoBubbleView.h"

#include "app/gui/look/Symbols.h"
#include "app/gui/look/Theme.h"
#include "app/gui/look/ViewEnvironment.h"
#include "app/gui/views/notices/NotSavedInfo.h"
#include "app/gui/views/notices/ProtectedInfo.h"
#include "app/gui/views/notices/SmartPasteInfo.h"

#include <QFontMetricsF>
#include <QLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace vanto {

// The symbol and the title on one line, read as the title.
class InfoBubbleView::Heading : public QWidget {
public:
    Heading(QString title, QString symbol, QWidget* parent)
        : QWidget(parent), m_title(std::move(title)), m_symbol(std::move(symbol)) {
        setAccessibleName(m_title);
        const QFontMetricsF metrics(font());
        setFixedHeight(int(std::ceil(metrics.height())));
        connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, this, qOverload<>(&QWidget::update));
    }

    static QFont font() { return Theme::font(13, QFont::DemiBold); }

protected:
    void paintEvent(QPaintEvent*) override {
        const Theme theme = Theme::current();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QFontMetricsF metrics(font());
        const qreal symbol = std::round(metrics.capHeight() * 1.4);
        const qreal middle = height() / 2.0;
        Symbols::paint(painter, QRectF(0, middle - symbol / 2, symbol, symbol), m_symbol, theme.label());
        painter.setFont(font());
        painter.setPen(theme.label());
        painter.drawText(QPointF(symbol + 6, (height() - metrics.height()) / 2 + metrics.ascent()), m_title);
    }

private:
    QString m_title;
    QString m_symbol;
};

std::unique_ptr<InfoBubbleView> InfoBubbleView::make(const InfoBubble::Content& content) {
    struct Maker {
        std::unique_ptr<InfoBubbleView> operator()(const InfoBubble::SmartPasteFixes& fixes) const {
            return std::make_unique<SmartPasteInfo>(fixes.fixes, fixes.appName);
        }
        std::unique_ptr<InfoBubbleView> operator()(const InfoBubble::Protection& protection) const {
            return std::make_unique<ProtectedInfo>(protection.kinds, protection.isMarkedPrivate, protection.expiresAt);
        }
        std::unique_ptr<InfoBubbleView> operator()(const InfoBubble::NotSavedCopy& copy) const {
            return std::make_unique<NotSavedInfo>(copy.isImage);
        }
    };
    return std::visit(Maker{}, content);
}

InfoBubbleView::InfoBubbleView(QWidget* parent) : PanelSurface(cornerRadius, parent) {
    auto* content = new QWidget(this);
    // The text column is the full width; the padding lies outside it.
    content->setFixedWidth(int(columnWidth + 2 * padding));
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(int(padding), int(padding), int(padding), int(padding));
    m_column->setSpacing(int(spacing));
    setContent(content);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

QStringList InfoBubbleView::texts() const {
    return m_texts;
}

void InfoBubbleView::addHeading(const QString& title, const QString& symbol) {
    m_column->addWidget(new Heading(title, symbol, content()));
    m_texts << title;
}

TextBlock& InfoBubbleView::addText(const QString& text, const QFont& font, bool wraps, TextBlock::Tone tone) {
    auto* block = new TextBlock(text, font, wraps ? TextBlock::Fit::wraps : TextBlock::Fit::elides, content());
    block->setTone(tone);
    // Wrapped at the column's width already in the size hint, which sizes the bubble.
    block->setMaximumTextWidth(columnWidth);
    m_column->addWidget(block);
    m_texts << text;
    return *block;
}

}  // namespace vanto
