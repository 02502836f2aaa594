#include "app/gui/views/PasteQueueView.h"

#include "app/base/words/ShownText.h"
#include "app/base/words/Texts.h"
#include "app/gui/look/Symbols.h"
#include "app/gui/look/TapAction.h"
#include "app/gui/look/Theme.h"
#include "app/gui/views/item/RowIcon.h"
#include "app/gui/views/parts/ShortcutBadge.h"
#include "app/gui/views/parts/TextBlock.h"
#include "core/model/TextLines.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace vanto {

namespace {

constexpr qreal markWidth = 14;
constexpr qreal iconSize = 18;
constexpr qreal rowPadding = 6;
constexpr qreal rowSpacing = 8;
constexpr qreal rowRadius = 6;

QString statusWord(PasteQueueView::Status status) {
    switch (status) {
        case PasteQueueView::Status::pasted:
            return localized("pasted");
        case PasteQueueView::Status::next:
            return localized("next");
        case PasteQueueView::Status::waiting:
            return localized("waiting");
    }
    return {};
}

// A symbol in a colour, centred in its frame.
class SymbolBox : public QWidget {
public:
    SymbolBox(QString name, QSizeF size, qreal symbolSize, std::function<QColor(const Theme&)> color, QWidget* parent)
        : QWidget(parent), m_name(std::move(name)), m_symbolSize(symbolSize), m_color(std::move(color)) {
        setFixedSize(size.toSize());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRectF box(QPointF(0, 0), QSizeF(m_symbolSize, m_symbolSize));
        Symbols::paint(painter, box.translated(QRectF(rect()).center() - box.center()), m_name,
                       m_color(Theme::current()));
    }

private:
    QString m_name;
    qreal m_symbolSize;
    std::function<QColor(const Theme&)> m_color;
};

// "Done" after the green check, once the last item is pasted.
class DoneLabel : public QWidget {
public:
    static constexpr qreal symbolSize = 13;
    static constexpr qreal spacing = 4;

    explicit DoneLabel(QWidget* parent) : QWidget(parent) { setAccessibleName(localized("Done")); }

    QSize sizeHint() const override {
        const QFontMetricsF metrics(labelFont());
        return QSizeF(symbolSize + spacing + metrics.horizontalAdvance(localized("Done")),
                      std::max(symbolSize, metrics.height()))
                   .toSize() +
               QSize(1, 0);
    }

protected:
    static QFont labelFont() { return Theme::font(12, QFont::DemiBold); }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QColor green = Theme::current().system(Theme::SystemColor::green);
        const qreal middle = height() / 2.0;
        Symbols::paint(painter, QRectF(0, middle - symbolSize / 2, symbolSize, symbolSize),
                       QStringLiteral("checkmark.circle.fill"), green);
        painter.setFont(labelFont());
        painter.setPen(green);
        painter.drawText(QRectF(symbolSize + spacing, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter,
                         localized("Done"));
    }
};

}  // namespace

// One queued item: its mark, icon and title, and the "Next" badge on the next one.
class PasteQueueView::Row : public QWidget {
public:
    Row(ClipItem item, std::size_t position, QString title, Status status, QWidget* parent)
        : QWidget(parent), m_item(std::move(item)), m_position(position), m_title(std::move(title)), m_status(status) {
        setFixedHeight(int(rowHeight));
        setAccessibleName(rowLabel(position, m_title, status));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const Theme& theme = Theme::current();
        const QRectF frame(rect());
        if (m_status == Status::next) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(theme.fill());
            painter.drawRoundedRect(frame, rowRadius, rowRadius);
        }
        qreal x = rowPadding;
        const QRectF mark(x, 0, markWidth, frame.height());
        if (m_status == Status::pasted) {
            Symbols::paint(painter, QRectF(0, 0, 11, 11).translated(mark.center() - QPointF(5.5, 5.5)),
                           QStringLiteral("checkmark"), theme.secondaryLabel());
        } else {
            // The system font's digits are all of one width.
            painter.setFont(Theme::font(11, QFont::DemiBold));
            painter.setPen(m_status == Status::next ? theme.label() : theme.secondaryLabel());
            painter.drawText(mark, Qt::AlignCenter, QString::number(m_position + 1));
        }
        x += markWidth + rowSpacing;
        painter.setOpacity(m_status == Status::pasted ? 0.5 : 1);
        RowIcon{m_item, false}.paint(painter, QRectF(x, (frame.height() - iconSize) / 2, iconSize, iconSize), theme);
        painter.setOpacity(1);
        x += iconSize + rowSpacing;

        qreal right = frame.width() - rowPadding;
        if (m_status == Status::next) {
            const ShortcutBadge badge{localized("Next"), false, std::nullopt};
            const QSizeF size = badge.sizeHint();
            badge.paint(painter,
                        QRectF(right - size.width(), (frame.height() - size.height()) / 2, size.width(), size.height()),
                        theme);
            right -= size.width() + rowSpacing;
        }
        const QFont font = Theme::font(13);
        painter.setFont(font);
        painter.setPen(m_status == Status::pasted ? theme.secondaryLabel() : theme.label());
        const QString shown = QFontMetricsF(font).elidedText(m_title, Qt::ElideRight, std::max(0.0, right - x));
        painter.drawText(QRectF(x, 0, right - x, frame.height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
    }

private:
    ClipItem m_item;
    std::size_t m_position;
    QString m_title;
    Status m_status;
};

QString PasteQueueView::title(const ClipItem& item, const PasteQueueState::TextOverrides& overrides) {
    if (const auto override = overrides.find(item.id); override != overrides.end()) {
        // Cut before the lines are joined: the text can be megabytes.
        const std::string_view kept = labelBudget.cut(override->second);
        return QString::fromStdString(singleLine(kept) + (kept.size() < override->second.size() ? "…" : ""));
    }
    if (const ColorValue* color = item.content.asColor()) return shownText(color->string(std::nullopt));
    return shownText(item.title());
}

std::optional<QString> PasteQueueView::header(const PasteQueueState& state) {
    if (state.isDone()) return std::nullopt;
    const auto& sequence = state.sequence();
    return localizedFormat(
        "Pasting in Order · %lld of %lld", {},
        {static_cast<long long>(sequence.pastedCount) + 1, static_cast<long long>(sequence.items.size())});
}

PasteQueueView::Status PasteQueueView::status(const PasteQueueState& state, std::size_t position) {
    return state.isDone() ? Status::pasted : state.sequence().status(position);
}

QString PasteQueueView::rowLabel(std::size_t position, const QString& title, Status status) {
    return localizedFormat("%lld, %@, %@", {title.toStdString(), statusWord(status).toStdString()},
                           {static_cast<long long>(position) + 1});
}

QString PasteQueueView::hint(const PasteKey& pasteKey) {
    return localizedFormat("%@ pastes the next · Esc stops", {PasteKeys::name(pasteKey)});
}

PasteQueueView::PasteQueueView(const PasteQueueState& state, std::function<void()> stop, QWidget* parent)
    : QWidget(parent), m_state(state) {
    setAccessibleName(localized("Paste in Order"));
    setFixedWidth(int(panelWidth));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);

    auto* headerRow = new QHBoxLayout;
    headerRow->setSpacing(8);
    const QFont headerFont = Theme::font(12, QFont::DemiBold);
    m_header = new TextBlock({}, headerFont, TextBlock::Fit::elides, this);
    headerRow->addWidget(m_header, 1, Qt::AlignVCenter);
    m_done = new DoneLabel(this);
    headerRow->addWidget(m_done, 1, Qt::AlignLeft | Qt::AlignVCenter);
    m_stop = new SymbolBox(
        QStringLiteral("xmark.circle.fill"), {stopSize, stopSize}, 15,
        [](const Theme& theme) { return theme.secondaryLabel(); }, this);
    m_stop->setToolTip(localized("Stop (Esc)"));
    m_stop->setAccessibleName(localized("Stop pasting in order"));
    TapAction::attach(*m_stop, std::move(stop));
    headerRow->addWidget(m_stop, 0, Qt::AlignVCenter);
    column->addLayout(headerRow);

    m_rowsBox = new QWidget(this);
    auto* rows = new QVBoxLayout(m_rowsBox);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);
    column->addWidget(m_rowsBox);

    m_hint = new TextBlock(hint(state.pasteKey()), Theme::captionFont(), TextBlock::Fit::elides, this);
    m_hint->setTone(TextBlock::Tone::secondaryLabel);
    column->addWidget(m_hint);

    for (auto signal :
         {&PasteQueueState::sequenceChanged, &PasteQueueState::isDoneChanged, &PasteQueueState::textOverridesChanged})
        connect(&state, signal, this, &PasteQueueView::refresh);
    refresh();
}

void PasteQueueView::refresh() {
    const std::optional<QString> line = header(m_state);
    m_header->setVisible(line.has_value());
    if (line) m_header->setText(*line);
    m_done->setVisible(!line);
    m_hint->setVisible(!m_state.isDone());

    for (QWidget* row : m_rows) delete row;
    m_rows.clear();
    const auto& items = m_state.sequence().items;
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto* row = new Row(items[i], i, title(items[i], m_state.textOverrides()), status(m_state, i), m_rowsBox);
        m_rowsBox->layout()->addWidget(row);
        m_rows.push_back(row);
    }
    adjustSize();
}

void PasteQueueView::mousePressEvent(QMouseEvent* event) {
    m_dragOffset = event->globalPosition().toPoint() - window()->frameGeometry().topLeft();
}

void PasteQueueView::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) window()->move(event->globalPosition().toPoint() - m_dragOffset);
}

}  // namespace vanto
