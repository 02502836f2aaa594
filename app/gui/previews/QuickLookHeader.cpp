/*
 * Lays out the preview's top row: a close button, a title column that takes the spare width, and
 * either an open button or a blank space. The three child widgets paint themselves from the theme
 * current at that moment and repaint when the view environment signals a change. Taps go straight
 * to the callbacks passed in; the header keeps no state about them. Fonts come from shared helpers
 * so that text is measured and drawn alike.
 */
#include "app/gui/previews/QuickLookHeader.h"

#include "app/base/words/Texts.h"
#include "app/gui/look/Symbols.h"
#include "app/gui/look/TapAction.h"
#include "app/gui/look/Theme.h"
#include "app/gui/look/ViewEnvironment.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>

#include <cmath>

namespace vanto {

namespace {

QFont titleFont() {
    return Theme::font(13, QFont::DemiBold);
}

QFont subtitleFont() {
    return Theme::font(11);
}

QFont buttonFont() {
    return Theme::font(12, QFont::Medium);
}

}  // namespace

class QuickLookHeader::CloseButton : public QWidget {
public:
    CloseButton(std::function<void()> close, QWidget* parent) : QWidget(parent) {
        setFixedSize(closeSize, closeSize);
        setAccessibleName(localized("Close preview"));
        TapAction::attach(*this, std::move(close));
        connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const Theme theme = Theme::current();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme.fill());
        painter.drawEllipse(QRectF(rect()));
        const QPointF centre = QRectF(rect()).center();
        // Half the symbol's size is taken off the centre to get the top left corner, which keeps
        // the cross in the middle of the circle.
        const QRectF symbol(centre - QPointF(closeSymbolSize, closeSymbolSize) / 2,
                            QSizeF(closeSymbolSize, closeSymbolSize));
        Symbols::paint(painter, symbol, QStringLiteral("xmark"), theme.label());
    }
};

// The title on one line, truncated in the middle, over the source application's icon, name and copy time.
class QuickLookHeader::TitleColumn : public QWidget {
public:
    TitleColumn(QString title, QString subtitle, QIcon icon, QWidget* parent)
        : QWidget(parent), m_title(std::move(title)), m_subtitle(std::move(subtitle)), m_icon(std::move(icon)) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // The name holds the full title and subtitle, so assistive technology gets the text that
        // painting may shorten. The comma is added only when there is a subtitle.
        setAccessibleName(m_subtitle.isEmpty() ? m_title : m_title + QStringLiteral(", ") + m_subtitle);
        connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const Theme theme = Theme::current();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QFontMetricsF titleMetrics(titleFont());
        const QFontMetricsF subtitleMetrics(subtitleFont());
        // Two line heights with a gap of 1 between them, centred as one block: heights of 16 and
        // 14 make 31, so in a widget 44 high the block starts at 6.5.
        const qreal lines = titleMetrics.height() + 1 + subtitleMetrics.height();
        const qreal top = (height() - lines) / 2;
        painter.setFont(titleFont());
        painter.setPen(theme.label());
        painter.drawText(QRectF(0, top, width(), titleMetrics.height()), Qt::AlignCenter,
                         titleMetrics.elidedText(m_title, Qt::ElideMiddle, width()));

        const bool hasIcon = !m_icon.isNull();
        // The icon and the gap after it count as one part; without an icon both vanish and the
        // subtitle is centred alone.
        const qreal iconPart = hasIcon ? iconSize + subtitleSpacing : 0;
        // The subtitle is shortened to the room the icon leaves. The lower bound of 0 keeps that
        // width from going negative in a column narrower than the icon part.
        const QString text =
            subtitleMetrics.elidedText(m_subtitle, Qt::ElideRight, std::max<qreal>(0, width() - iconPart));
        const qreal textWidth = subtitleMetrics.horizontalAdvance(text);
        // Icon and text are centred together, by the width of the text after shortening: in a
        // column 300 wide, an icon part of 18 and text of 100 start at 91, with 91 left over on
        // the right.
        qreal x = (width() - iconPart - textWidth) / 2;
        const QRectF line(0, top + titleMetrics.height() + 1, width(), subtitleMetrics.height());
        if (hasIcon) {
            const QRectF box(x, line.center().y() - iconSize / 2, iconSize, iconSize);
            // Stretched to the square, as the source's own icon may not be.
            painter.drawPixmap(box, m_icon.pixmap(QSize(int(iconSize), int(iconSize)), devicePixelRatioF()), QRectF());
            // Moves past the icon and its gap, so the text starts at 109 in that example.
            x += iconPart;
        }
        painter.setFont(subtitleFont());
        painter.setPen(theme.secondaryLabel());
        // Aligned left because x already holds the centring; the extra 1 gives the text a little
        // slack over its measured width.
        painter.drawText(QRectF(x, line.top(), textWidth + 1, line.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
    }

private:
    QString m_title;
    QString m_subtitle;
    QIcon m_icon;
};

class QuickLookHeader::CapsuleButton : public QWidget {
public:
    CapsuleButton(const OpenButton& button, QWidget* parent) : QWidget(parent), m_label(button.label) {
        const QFontMetricsF metrics(buttonFont());
        // The width follows the label, with padding on both sides, rounded up to whole pixels so
        // the text is not squeezed. It is set once, as the label never changes.
        setFixedSize(int(std::ceil(metrics.horizontalAdvance(m_label) + 2 * buttonPadding)), buttonHeight);
        setAccessibleName(m_label);
        if (!button.help.isEmpty()) setToolTip(button.help);
        TapAction::attach(*this, button.action);
        connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const Theme theme = Theme::current();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme.fill());
        const QRectF capsule(rect());
        // A corner radius of half the height turns the ends into half circles.
        painter.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
        painter.setFont(buttonFont());
        painter.setPen(theme.label());
        painter.drawText(capsule, Qt::AlignCenter, m_label);
    }

private:
    QString m_label;
};

QuickLookHeader::QuickLookHeader(QString title, QString subtitle, QIcon sourceIcon, std::function<void()> close,
                                 std::optional<OpenButton> open, QWidget* parent)
    : QWidget(parent) {
    setFixedHeight(rowHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(inset, 0, inset, 0);
    row->setSpacing(spacing);
    m_close = new CloseButton(std::move(close), this);
    row->addWidget(m_close, 0, Qt::AlignVCenter);
    m_title = new TitleColumn(std::move(title), std::move(subtitle), std::move(sourceIcon), this);
    // The only item with a stretch factor, so the title column absorbs changes in the header's
    // width while the buttons keep their fixed sizes.
    row->addWidget(m_title, 1);
    if (open) {
        m_open = new CapsuleButton(*open, this);
        row->addWidget(m_open, 0, Qt::AlignVCenter);
    } else {
        // A blank as wide as the close button stands in on the right, so the title, centred in its
        // own column, also sits near the middle of the header.
        row->addSpacing(closeSize);
    }
}

}  // namespace vanto
