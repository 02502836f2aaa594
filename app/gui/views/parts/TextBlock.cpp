#include "app/gui/views/parts/TextBlock.h"

#include "app/gui/look/Theme.h"
#include "app/gui/look/ViewEnvironment.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace vanto {

namespace {

// Static text named by the widget's accessible name, else by its text.
class TextBlockAccessible : public QAccessibleWidget {
public:
    explicit TextBlockAccessible(TextBlock* block) : QAccessibleWidget(block, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override {
        if (kind != QAccessible::Name) return QAccessibleWidget::text(kind);
        const auto* block = static_cast<const TextBlock*>(widget());
        return block->accessibleName().isEmpty() ? block->text() : block->accessibleName();
    }
};

QAccessibleInterface* textBlockAccessibleFactory(const QString&, QObject* object) {
    auto* block = qobject_cast<TextBlock*>(object);
    return block ? new TextBlockAccessible(block) : nullptr;
}

constexpr qreal unlimited = 1e6;

// One line cut to the width with an ellipsis at its end. A line that sets a piece apart as a bidirectional isolate
// (a quoted title) cuts that piece instead: Qt's cut would drop what follows it, the closing quote of a
// right-to-left title among it, and leave the other quote beside the title's end.
QString elided(const QString& text, const QFontMetricsF& metrics, qreal width) {
    if (metrics.horizontalAdvance(text) <= width) return text;
    const auto isInitiator = [](QChar c) { return c.unicode() >= 0x2066 && c.unicode() <= 0x2068; };
    const qsizetype open = std::find_if(text.begin(), text.end(), isInitiator) - text.begin();
    const qsizetype close = open < text.size() ? text.indexOf(QChar(0x2069), open) : -1;
    if (close < 0) return metrics.elidedText(text, Qt::ElideRight, width);
    const QString before = text.left(open + 1);
    const QString after = text.mid(close);
    const QString piece = metrics.elidedText(text.mid(open + 1, close - open - 1), Qt::ElideRight,
                                             width - metrics.horizontalAdvance(before + after));
    return piece.isEmpty() ? metrics.elidedText(text, Qt::ElideRight, width) : before + piece + after;
}

}  // namespace

TextBlock::TextBlock(QString text, QFont font, Fit fit, QWidget* parent)
    : QWidget(parent), m_text(std::move(text)), m_font(std::move(font)), m_fit(fit) {
    static const bool installed = (QAccessible::installFactory(textBlockAccessibleFactory), true);
    Q_UNUSED(installed);
    setFont(m_font);
    QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (fit == Fit::wraps) {
        policy = QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
    } else if (fit == Fit::elides) {
        policy = QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    setSizePolicy(policy);
    connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, this, qOverload<>(&QWidget::update));
}

void TextBlock::setText(QString text) {
    if (text == m_text) return;
    m_text = std::move(text);
    m_laidOut.clear();
    m_naturalWidth.reset();
    updateGeometry();
    update();
    if (accessibleName().isEmpty() && QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void TextBlock::setTone(Tone tone) {
    m_tone = tone;
    update();
}

void TextBlock::setLineSpacing(qreal spacing) {
    m_lineSpacing = spacing;
    updateGeometry();
    update();
}

void TextBlock::setCentered(bool centered) {
    m_isCentered = centered;
    update();
}

void TextBlock::setMaximumTextWidth(qreal width) {
    m_maximumTextWidth = width;
    updateGeometry();
}

std::vector<TextBlock::Line> TextBlock::layOut(qreal width) const {
    const QFontMetricsF metrics(m_font);
    if (m_fit == Fit::elides) {
        QString flat = m_text;
        flat.replace(u'\n', u' ');
        const QString shown = elided(flat, metrics, width);
        return {{shown, metrics.horizontalAdvance(shown), metrics.height()}};
    }
    QString prepared = m_text;
    prepared.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(prepared, m_font);
    QTextOption option;
    option.setWrapMode(m_fit == Fit::wraps ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setTextOption(option);
    std::vector<Line> lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(m_fit == Fit::wraps ? std::max<qreal>(width, 1) : unlimited);
        QString text = prepared.mid(line.textStart(), line.textLength());
        while (!text.isEmpty() && (text.back().isSpace() || text.back() == QChar::LineSeparator)) text.chop(1);
        lines.push_back({text, line.naturalTextWidth(), line.height()});
    }
    layout.endLayout();
    if (lines.empty()) lines.push_back({QString(), 0, metrics.height()});
    return lines;
}

std::vector<TextBlock::Line> TextBlock::lines(qreal width) const {
    for (const auto& [laidWidth, laid] : m_laidOut)
        if (laidWidth == width) return laid;
    // A few widths at a time; a resize that asks for ever new ones starts afresh.
    constexpr std::size_t kept = 4;
    if (m_laidOut.size() == kept) m_laidOut.clear();
    return m_laidOut.emplace_back(width, layOut(width)).second;
}

qreal TextBlock::linesHeight(const std::vector<Line>& lines) const {
    qreal total = 0;
    for (const Line& line : lines) total += line.height;
    return total + m_lineSpacing * qreal(lines.size() - 1);
}

qreal TextBlock::availableWidth() const {
    return m_fit == Fit::wraps ? std::min<qreal>(width(), m_maximumTextWidth) : width();
}

QStringList TextBlock::shownLines() const {
    QStringList out;
    for (const Line& line : lines(availableWidth())) out << line.text;
    return out;
}

qreal TextBlock::naturalWidth() const {
    if (m_naturalWidth) return *m_naturalWidth;
    qreal widest = 0;
    const QFontMetricsF metrics(m_font);
    for (const QString& line : m_text.split(u'\n')) widest = std::max(widest, metrics.horizontalAdvance(line));
    m_naturalWidth = widest;
    return widest;
}

QSize TextBlock::sizeHint() const {
    const int natural = int(std::ceil(naturalWidth()));
    switch (m_fit) {
        case Fit::natural:
            return {natural, int(std::ceil(linesHeight(lines(unlimited))))};
        case Fit::wraps: {
            const int width = std::min(natural, int(m_maximumTextWidth));
            return {width, heightForWidth(width)};
        }
        case Fit::elides:
            break;
    }
    return {natural, int(std::ceil(QFontMetricsF(m_font).height()))};
}

QSize TextBlock::minimumSizeHint() const {
    const QFontMetricsF metrics(m_font);
    switch (m_fit) {
        case Fit::natural:
            return sizeHint();
        case Fit::wraps: {
            // One line: layouts take a wrapping text's height from heightForWidth at the width they give it, and
            // a minimum taken at this narrow width would make it far too tall.
            const int width = std::min(sizeHint().width(), int(std::ceil(metrics.averageCharWidth() * 10)));
            return {width, int(std::ceil(metrics.height()))};
        }
        case Fit::elides:
            break;
    }
    return {int(std::ceil(metrics.horizontalAdvance(QStringLiteral("…")))), int(std::ceil(metrics.height()))};
}

int TextBlock::heightForWidth(int width) const {
    if (m_fit != Fit::wraps) return sizeHint().height();
    return int(std::ceil(linesHeight(lines(std::min<qreal>(width, m_maximumTextWidth)))));
}

void TextBlock::paintEvent(QPaintEvent*) {
    const Theme theme = Theme::current();
    QPainter painter(this);
    painter.setFont(m_font);
    painter.setPen(m_tone == Tone::label ? theme.label() : theme.secondaryLabel());
    const QFontMetricsF metrics(m_font);
    qreal y = 0;
    for (const Line& line : lines(availableWidth())) {
        const qreal x = m_isCentered ? (width() - line.width) / 2 : 0;
        painter.drawText(QPointF(x, y + metrics.ascent()), line.text);
        y += line.height + m_lineSpacing;
    }
}

}  // namespace vanto
