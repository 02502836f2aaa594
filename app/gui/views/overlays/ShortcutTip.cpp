#include "app/gui/views/overlays/ShortcutTip.h"

#include "app/base/words/Texts.h"
#include "app/gui/look/Symbols.h"
#include "app/gui/look/TapAction.h"
#include "app/gui/look/Theme.h"
#include "app/gui/views/parts/TextBlock.h"

#include <QHBoxLayout>
#include <QPainter>

namespace vanto {

namespace {

// A symbol drawn in the secondary colour, centred in a fixed square.
class SymbolSquare : public QWidget {
public:
    SymbolSquare(QString name, qreal size, qreal symbolSize, QWidget* parent)
        : QWidget(parent), m_name(std::move(name)), m_symbolSize(symbolSize) {
        setFixedSize(int(size), int(size));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRectF box(QPointF(0, 0), QSizeF(m_symbolSize, m_symbolSize));
        Symbols::paint(painter, box.translated(QRectF(rect()).center() - box.center()), m_name,
                       Theme::current().secondaryLabel());
    }

private:
    QString m_name;
    qreal m_symbolSize;
};

}  // namespace

QString ShortcutTip::text() {
    return localizedWithKeys("Press ⌘/ to see every shortcut");
}

ShortcutTip::ShortcutTip(std::function<void()> dismiss, QWidget* parent) : QWidget(parent) {
    setAccessibleName(text());
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(int(Theme::contentInset), 0, 4, 0);
    row->setSpacing(6);
    // Linux keyboards have no Command key: the tip's symbol is a keyboard.
    auto* symbol = new SymbolSquare(QStringLiteral("keyboard"), 14, 11, this);
    symbol->setAccessibleName({});
    row->addWidget(symbol, 0, Qt::AlignVCenter);
    auto* label = new TextBlock(text(), Theme::captionFont(), TextBlock::Fit::elides, this);
    label->setTone(TextBlock::Tone::secondaryLabel);
    row->addWidget(label, 1, Qt::AlignVCenter);
    row->addSpacing(4);
    m_close = new SymbolSquare(QStringLiteral("xmark"), closeSize, 9, this);
    m_close->setToolTip(localized("Don’t show this again"));
    m_close->setAccessibleName(localized("Dismiss tip"));
    TapAction::attach(*m_close, std::move(dismiss));
    row->addWidget(m_close, 0, Qt::AlignVCenter);
}

QSize ShortcutTip::sizeHint() const {
    return {QWidget::sizeHint().width(), int(height)};
}

void ShortcutTip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::current().fill());
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}

}  // namespace vanto
