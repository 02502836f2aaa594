#include "app/gui/views/search/TagSuggestionList.h"

#include "app/base/popover/PopoverModel.h"
#include "app/base/words/Texts.h"
#include "app/gui/look/AccessibleElement.h"
#include "app/gui/look/PanelBackground.h"
#include "app/gui/look/TapAction.h"
#include "app/gui/look/Theme.h"
#include "app/gui/views/search/FilterIcon.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vanto {

namespace {

constexpr qreal rowPadding = 9;
constexpr qreal rowSpacing = 7;
constexpr qreal iconSize = 16;
constexpr qreal countGap = 12;

QFont menuFont(qreal size, QFont::Weight weight = QFont::Normal) {
    return Theme::font(size, weight);
}

QString countText(int count) {
    return localizedFormat("%lld", {}, {count});
}

qreal advance(const QFont& font, const QString& text) {
    return std::ceil(QFontMetricsF(font).horizontalAdvance(text));
}

const PanelBackground& background() {
    static const PanelBackground panel{PanelShape{10}};
    return panel;
}

// The list's header line, a heading for assistive technology; it fades with the list.
class SuggestionHeader : public QWidget {
public:
    explicit SuggestionHeader(TagSuggestionList& list) : QWidget(&list), m_list(list) {}

    void setText(const QString& text) {
        if (text == m_text) return;
        m_text = text;
        AccessibleElement::markHeading(*this, text);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setOpacity(m_list.opacity());
        painter.setFont(menuFont(11, QFont::DemiBold));
        painter.setPen(Theme::current().secondaryLabel());
        const QRectF line(rowPadding, 2, width() - 2 * rowPadding, height() - 6);
        painter.drawText(line, Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine, m_text);
    }

private:
    TagSuggestionList& m_list;
    QString m_text;
};

}  // namespace

TagSuggestionList::TagSuggestionList(PopoverModel& model, QWidget* parent)
    : QWidget(parent), m_header(new SuggestionHeader(*this)) {
    setAccessibleName(localized("Filter suggestions"));
    m_fade.setDuration(fadeMs);
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_opacity = value.toReal();
        for (TagSuggestionRow* row : m_rows) row->update();
        m_header->update();
        update();
    });
    connect(&m_fade, &QVariantAnimation::finished, this, [this] {
        if (!m_isShown) hide();
    });
    setModel(&model);
}

void TagSuggestionList::setModel(PopoverModel* model) {
    m_following = std::make_unique<QObject>();
    m_model = model;
    m_fade.stop();
    m_isShown = false;
    m_opacity = 0;
    hide();
    if (!model) return;
    QObject* context = m_following.get();
    TagSuggestions& suggestions = model->tagSuggestions();
    connect(&suggestions, &TagSuggestions::suggestionsChanged, context, [this] { rebuild(); });
    connect(&suggestions, &TagSuggestions::triggerChanged, context, [this] { refreshHeader(); });
    connect(model, &PopoverModel::searchTokensChanged, context, [this] { refreshHeader(); });
    connect(&suggestions, &TagSuggestions::highlightedChanged, context, [this] { refreshHighlight(); });
    refreshHeader();
    rebuild();
}

void TagSuggestionList::refreshHeader() {
    static_cast<SuggestionHeader*>(m_header)->setText(
        header(m_model->tagSuggestions().trigger(), !m_model->searchTokens().empty()));
    update();
}

QString TagSuggestionList::header(char trigger, bool hasTokens) {
    QString text = localized(trigger == '@' ? "Apps you’ve copied from" : "From your history");
    if (hasTokens) text += localized(", with these filters");
    return text;
}

QString TagSuggestionList::emptyText(char trigger) {
    return localized(trigger == '@' ? "No apps yet: copy something first" : "Nothing copied yet");
}

void TagSuggestionList::rebuild() {
    for (TagSuggestionRow* row : m_rows) row->deleteLater();
    m_rows.clear();
    const std::vector<SearchSuggestion>& suggestions = m_model->tagSuggestions().suggestions();
    for (std::size_t i = 0; i < suggestions.size(); ++i) {
        const SearchSuggestion& suggestion = suggestions[i];
        const int index = int(i);
        auto* row = new TagSuggestionRow(
            suggestion,
            [this, index] {
                if (m_model) m_model->tagSuggestions().setHighlighted(index);
            },
            [this, suggestion] {
                if (m_model) m_model->acceptTagSuggestion(suggestion);
            },
            this);
        row->show();
        m_rows.push_back(row);
    }
    refreshHighlight();
    resize(sizeHint());
    layoutRows();
    update();
}

void TagSuggestionList::refreshHighlight() {
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        m_rows[i]->setHighlighted(int(i) == m_model->tagSuggestions().highlighted());
}

QSize TagSuggestionList::sizeHint() const {
    const char trigger = m_model ? m_model->tagSuggestions().trigger() : '#';
    qreal widest = advance(menuFont(11, QFont::DemiBold), header(trigger, true)) + 2 * rowPadding;
    for (const TagSuggestionRow* row : m_rows) widest = std::max(widest, row->idealWidth());
    const qreal width = std::clamp(widest + 2 * inset, minimumWidth, maximumWidth);
    return {int(std::ceil(width)), int(listHeight(int(m_rows.size())))};
}

void TagSuggestionList::layoutRows() {
    m_header->setGeometry(int(inset), int(inset), int(width() - 2 * inset), int(headerHeight));
    qreal y = inset + headerHeight;
    for (TagSuggestionRow* row : m_rows) {
        row->setGeometry(int(inset), int(y), int(width() - 2 * inset), int(rowHeight));
        y += rowHeight;
    }
}

void TagSuggestionList::setShown(bool shown, bool reducedMotion) {
    if (shown == m_isShown) return;
    m_isShown = shown;
    m_fade.stop();
    if (shown) {
        resize(sizeHint());
        layoutRows();
        show();
        raise();
    }
    if (reducedMotion) {
        m_opacity = shown ? 1 : 0;
        setVisible(shown);
        update();
        return;
    }
    m_fade.setStartValue(m_opacity);
    m_fade.setEndValue(shown ? 1.0 : 0.0);
    m_fade.start();
}

void TagSuggestionList::paintEvent(QPaintEvent*) {
    const Theme theme = Theme::current();
    QPainter painter(this);
    painter.setOpacity(m_opacity);
    const QRectF outline = rect();
    background().paintBackground(painter, outline, theme);
    if (m_rows.empty()) {
        painter.setFont(menuFont(13));
        painter.setPen(theme.secondaryLabel());
        painter.drawText(
            QRectF(inset + rowPadding, inset + headerHeight, width() - 2 * (inset + rowPadding), rowHeight),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, emptyText(m_model->tagSuggestions().trigger()));
    }
    background().paintBorder(painter, outline, theme);
}

TagSuggestionRow::TagSuggestionRow(SearchSuggestion suggestion, std::function<void()> hovered,
                                   std::function<void()> action, QWidget* parent)
    : QWidget(parent), m_suggestion(std::move(suggestion)), m_hovered(std::move(hovered)) {
    // Assistive technology hears which row Enter would accept.
    TapAction::attach(*this, std::move(action)).setSelected(false);
    setAccessibleName(accessibilityLabel(m_suggestion));
}

QString TagSuggestionRow::accessibilityLabel(const SearchSuggestion& suggestion) {
    return localizedFormat("%@, %@, %lld items", {suggestion.token.displayName(), suggestion.token.tag()},
                           {suggestion.count});
}

qreal TagSuggestionRow::idealWidth() const {
    return rowPadding + iconSize + rowSpacing +
           advance(menuFont(13), QString::fromStdString(m_suggestion.token.displayName())) + rowSpacing +
           advance(menuFont(11), QString::fromStdString(m_suggestion.token.tag())) + rowSpacing + countGap +
           rowSpacing + advance(menuFont(11), countText(m_suggestion.count)) + rowPadding;
}

void TagSuggestionRow::setHighlighted(bool highlighted) {
    if (highlighted == m_isHighlighted) return;
    m_isHighlighted = highlighted;
    TapAction::of(this)->setSelected(highlighted);
    update();
}

void TagSuggestionRow::enterEvent(QEnterEvent*) {
    m_hovered();
}

void TagSuggestionRow::paintEvent(QPaintEvent*) {
    const Theme theme = Theme::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (auto* list = qobject_cast<TagSuggestionList*>(parentWidget())) painter.setOpacity(list->opacity());
    if (m_isHighlighted) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme.selection());
        painter.drawRoundedRect(rect(), 5, 5);
    }
    QColor primary = m_isHighlighted ? theme.selectedLabel() : theme.label();
    QColor secondary = m_isHighlighted ? theme.selectedLabel() : theme.secondaryLabel();
    if (m_isHighlighted) secondary.setAlphaF(secondary.alphaF() * 0.8f);
    const qreal h = height();
    qreal x = rowPadding;
    FilterIcon{m_suggestion.token, iconSize, m_isHighlighted}.paint(painter,
                                                                    {x, (h - iconSize) / 2, iconSize, iconSize}, theme);
    x += iconSize + rowSpacing;
    const QString count = countText(m_suggestion.count);
    const qreal countWidth = advance(menuFont(11), count);
    const qreal countX = width() - rowPadding - countWidth;
    const QString name = QString::fromStdString(m_suggestion.token.displayName());
    const QString tag = QString::fromStdString(m_suggestion.token.tag());
    // Name and tag share what the count and its gap leave; the name is elided first.
    const qreal room = countX - countGap - rowSpacing - x;
    const qreal tagWidth = std::min(advance(menuFont(11), tag), room / 2);
    const qreal nameWidth = std::min(advance(menuFont(13), name), room - rowSpacing - tagWidth);
    painter.setPen(primary);
    painter.setFont(menuFont(13));
    painter.drawText(QRectF(x, 0, nameWidth, h), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(menuFont(13)).elidedText(name, Qt::ElideRight, nameWidth));
    x += nameWidth + rowSpacing;
    painter.setPen(secondary);
    painter.setFont(menuFont(11));
    painter.drawText(QRectF(x, 0, tagWidth, h), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(menuFont(11)).elidedText(tag, Qt::ElideRight, tagWidth));
    painter.drawText(QRectF(countX, 0, countWidth, h), Qt::AlignLeft | Qt::AlignVCenter, count);
}

}  // namespace vanto
