#include "app/gui/onboarding/OnboardingWidgets.h"

#include "app/gui/look/AccessibleElement.h"
#include "app/gui/look/Symbols.h"
#include "app/gui/look/Theme.h"

#include <QLabel>
#include <QPainter>

namespace vanto::OnboardingWidgets {

namespace {

// The accent circle under a page's symbol.
class Badge : public QWidget {
public:
    explicit Badge(QString symbolName, QWidget* parent = nullptr) : QWidget(parent), m_symbol(std::move(symbolName)) {
        setFixedSize(96, 96);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::current().accent());
        painter.drawEllipse(rect());
        Symbols::paint(painter, QRectF(28, 28, 40, 40), m_symbol, Qt::white);
    }

private:
    QString m_symbol;
};

}  // namespace

QLabel* label(const QString& text, const QFont& font, const QColor& color, bool wraps) {
    auto* result = new QLabel(text);
    result->setFont(font);
    QPalette palette = result->palette();
    palette.setColor(QPalette::WindowText, color);
    result->setPalette(palette);
    result->setWordWrap(wraps);
    result->setTextFormat(Qt::PlainText);
    return result;
}

QLabel* title(const QString& text) {
    QLabel* result = label(text, Theme::font(26, QFont::Bold), Theme::current().label());
    result->setAlignment(Qt::AlignHCenter);
    AccessibleElement::markHeading(*result, text);
    return result;
}

QLabel* symbol(const QString& name, qreal size, const QColor& color, int columnWidth) {
    auto* result = new QLabel;
    result->setPixmap(Symbols::icon(name, size, color, result->devicePixelRatioF()));
    result->setFixedWidth(columnWidth);
    result->setAlignment(Qt::AlignCenter);
    return result;
}

QWidget* badge(const QString& symbolName) {
    return new Badge(symbolName);
}

QFont headlineFont() {
    return Theme::font(13, QFont::Bold);
}

QFont calloutFont() {
    return Theme::font(12);
}

}  // namespace vanto::OnboardingWidgets
