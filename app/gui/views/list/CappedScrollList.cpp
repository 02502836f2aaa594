#include "app/gui/views/list/CappedScrollList.h"

#include "app/base/words/Texts.h"
#include "app/gui/look/Theme.h"
#include "app/gui/look/ViewEnvironment.h"
#include "app/gui/views/list/ItemRow.h"
#include "app/gui/views/list/ListScrollBar.h"
#include "app/gui/views/list/SectionDivider.h"
#include "app/gui/views/list/SectionView.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace vanto {

// The scrolled widget: the sections, then the footer; the list places them.
class CappedScrollList::Content : public QWidget {
public:
    using QWidget::QWidget;
};

CappedScrollList::CappedScrollList(PopoverModel& model, PopoverModel::FocusArea area, QWidget* parent)
    : QWidget(parent),
      m_model(&model),
      m_area(area),
      m_divider(new SectionDivider(true, this)),
      m_scrollArea(new QScrollArea(this)),
      m_content(new Content),
      m_footer(new QLabel(m_content)) {
    setAccessibleName(PopoverModel::accessibilityName(area));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_scrollArea->setVerticalScrollBar(new ListScrollBar);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setWidgetResizable(false);
    m_scrollArea->viewport()->setAutoFillBackground(false);
    m_scrollArea->setAutoFillBackground(false);
    m_content->setAutoFillBackground(false);
    m_scrollArea->setWidget(m_content);

    m_footer->setWordWrap(true);
    m_footer->setTextFormat(Qt::PlainText);
    m_footer->setFont(Theme::captionFont());
    m_footer->setContentsMargins(int(Theme::contentInset), int(footerPadding), int(Theme::contentInset),
                                 int(footerPadding));
    QPalette palette = m_footer->palette();
    palette.setColor(QPalette::WindowText, Theme::current().secondaryLabel());
    m_footer->setPalette(palette);
    m_footer->hide();

    connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, this, &CappedScrollList::refreshRows);
    setModel(&model);
}

CappedScrollList::~CappedScrollList() = default;

void CappedScrollList::setModel(PopoverModel* model) {
    m_following = std::make_unique<QObject>();
    m_model = model;
    restart();
    for (const auto& row : m_spareRows) row->setModel(model);
    if (!model) return;
    m_multiSelection = model->pickedItems().selection();
    QObject* context = m_following.get();
    const auto refreshes = [this] { refreshRows(); };
    // Every edit of the picked items signals, also the clearing that each keystroke does: only a change reaches
    // the rows.
    connect(&model->pickedItems(), &PickedItems::selectionChanged, context, [this] {
        if (m_model->pickedItems().selection() == m_multiSelection) return;
        m_multiSelection = m_model->pickedItems().selection();
        refreshRows();
    });
    for (auto signal :
         {&PopoverModel::heldKeyChanged, &PopoverModel::pastingIsOffChanged, &PopoverModel::destinationNameChanged,
          &PopoverModel::pasteDestinationChanged, &PopoverModel::isSearchFocusedChanged})
        connect(model, signal, context, refreshes);
    connect(&model->itemFormats(), &ItemFormats::choicesChanged, context, refreshes);
    connect(&model->confirmationBlink(), &ConfirmationBlink::idsChanged, context, refreshes);
}

void CappedScrollList::setArea(PopoverModel::FocusArea area) {
    if (area == m_area) return;
    m_area = area;
    setAccessibleName(PopoverModel::accessibilityName(area));
}
void CappedScrollList::setCap(qreal cap) {
    if (cap == m_cap) return;
    m_cap = cap;
    layOut();
}

void CappedScrollList::setAlignmentInset(qreal inset) {
    if (inset == m_alignmentInset) return;
    m_alignmentInset = inset;
    layOut();
}

bool CappedScrollList::isLayoutsFirst(const std::optional<std::string>& id, const PopoverLayout& layout) {
    const std::optional<std::string> first =
        layout.sections.empty() ? std::nullopt : std::optional<std::string>(layout.sections.front().id);
    return id == first;
}

std::optional<QString> CappedScrollList::footer(const std::vector<PopoverSection>& sections,
                                                const PopoverLayout& layout) {
    const auto lastID = [](const std::vector<PopoverSection>& list) {
        return list.empty() ? std::nullopt : std::optional<std::string>(list.back().id);
    };
    if (lastID(sections) != lastID(layout.sections) || !layout.isSearching) return std::nullopt;
    const std::size_t rows = layout.rowIDs().size();
    if (rows >= layout.totalResults) return std::nullopt;
    return localizedFormat("The best %lld of %lld results. Type more to narrow them down.", {},
                           {static_cast<long long>(rows), static_cast<long long>(layout.totalResults)});
}

bool CappedScrollList::isLegacyStyle(const QWidget& widget) {
    return !widget.style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, &widget);
}

qreal CappedScrollList::marginOverlap(qreal barWidth) {
    return std::min(Theme::panelPadding - 2, barWidth + legacyGap);
}

qreal CappedScrollList::trailingOverhang() const {
    if (!overflows() || !isLegacyStyle(*this)) return 0;
    return marginOverlap(style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scrollArea));
}

void CappedScrollList::setContent(std::vector<PopoverSection> sections, std::shared_ptr<const PopoverLayout> layout,
                                  Selection selection) {
    m_sections = std::move(sections);
    m_layout = layout ? std::move(layout) : std::make_shared<const PopoverLayout>();

    while (m_sectionViews.size() > m_sections.size()) {
        SectionView* view = m_sectionViews.back();
        m_sectionViews.pop_back();
        view->hide();
        view->deleteLater();
    }
    while (m_sectionViews.size() < m_sections.size()) m_sectionViews.push_back(new SectionView(m_content));

    // Items shown before keep their rows (and with them their hover); the rows of items no longer shown serve the
    // new ones, so that a keystroke or a copy makes no row it can do without.
    // The items as the history lists them: nothing here writes to it.
    std::vector<std::vector<std::pair<Uuid, const ClipItem*>>> shown(m_sections.size());
    std::unordered_map<Uuid, ItemRow*> kept;
    for (std::size_t i = 0; i < m_sections.size(); ++i)
        for (const Uuid& id : m_sections[i].itemIDs) {
            const ClipItem* item = m_model->find(id);
            // An item gone from the history since the layout was made has no row.
            if (!item || kept.contains(id)) continue;
            const auto found = m_rows.find(id);
            kept.emplace(id, found == m_rows.end() ? nullptr : found->second);
            shown[i].emplace_back(id, item);
        }
    for (const auto& [id, row] : m_rows)
        if (!kept.contains(id)) m_spareRows.push_back(row);

    for (std::size_t i = 0; i < m_sections.size(); ++i) {
        const PopoverSection& section = m_sections[i];
        SectionView* view = m_sectionViews[i];
        std::vector<ItemRow*> rows;
        for (const auto& [id, item] : shown[i]) {
            ItemRow*& row = kept[id];
            if (row) {
                row->set(*item, m_model->showsSelected(id), matchReason(id));
            } else if (!m_spareRows.empty()) {
                // The row that showed this item last keeps what it laid out for it.
                auto spare = std::find_if(m_spareRows.begin(), m_spareRows.end(),
                                          [&](const ItemRow* candidate) { return candidate->itemID() == id; });
                if (spare == m_spareRows.end()) spare = std::prev(m_spareRows.end());
                row = *spare;
                m_spareRows.erase(spare);
                row->rebind(*item, m_model->showsSelected(id), matchReason(id));
            } else {
                row = new ItemRow(*m_model, *item, view);
                connect(row, &ItemRow::heightChanging, this, [this, row] { rowChangedHeight(*row); });
                row->set(*item, m_model->showsSelected(id), matchReason(id));
            }
            rows.push_back(row);
        }
        view->set(section, isLayoutsFirst(section.id, *m_layout), section.id != m_sections.front().id, std::move(rows));
        view->show();
    }
    // Kept hidden for the next change; out of the sections, which may go.
    for (ItemRow* row : m_spareRows) {
        row->hide();
        if (row->parentWidget() != m_content) row->setParent(m_content);
    }
    m_rows = std::move(kept);

    m_divider->setIsFirst(isLayoutsFirst(
        m_sections.empty() ? std::nullopt : std::optional<std::string>(m_sections.front().id), *m_layout));
    const std::optional<QString> footerText = footer(m_sections, *m_layout);
    m_footer->setText(footerText.value_or(QString()));
    m_footer->setVisible(footerText.has_value());
    layOut();

    const std::optional<Selection> previous = std::exchange(m_selection, selection);
    if (selection.selectedID != m_followed) m_followed.reset();
    if (previous && selection.selectedID && selection.selectedID != previous->selectedID) follow(*selection.selectedID);
}

void CappedScrollList::restart() {
    for (const auto& [id, row] : m_rows) m_spareRows.push_back(row);
    m_rows.clear();
    m_selection.reset();
    m_followed.reset();
    m_scrollArea->verticalScrollBar()->setValue(0);
}

void CappedScrollList::refreshRows() {
    if (!m_model) return;
    // The items as the history lists them: nothing here writes to it.
    for (auto& [id, row] : m_rows)
        if (const ClipItem* item = m_model->find(id)) row->set(*item, m_model->showsSelected(id), matchReason(id));
    layOut();
}

std::optional<MatchReason> CappedScrollList::matchReason(const Uuid& id) const {
    if (!m_layout) return std::nullopt;
    const auto found = m_layout->matchReasons.find(id);
    return found == m_layout->matchReasons.end() ? std::nullopt : std::optional<MatchReason>(found->second);
}

void CappedScrollList::follow(const Uuid& id) {
    m_followed.reset();
    for (const PopoverSection& section : m_sections)
        if (std::find(section.itemIDs.begin(), section.itemIDs.end(), id) != section.itemIDs.end()) {
            if (ItemRow* found = row(id)) {
                m_scrollArea->ensureWidgetVisible(found, 0, 0);
                m_followed = id;
            }
            return;
        }
}

void CappedScrollList::rowChangedHeight(ItemRow& changed) {
    layOut();
    // The row the selection moved to opens after it was scrolled into view: it stays in view as it grows, or its
    // end would be left under the list's bottom edge.
    if (m_followed && changed.item().id == *m_followed && changed.isVisible())
        m_scrollArea->ensureWidgetVisible(&changed, 0, 0);
}

void CappedScrollList::layOut() {
    const int dividerHeight = m_divider->height();
    const bool legacy = isLegacyStyle(*this);
    const int barWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scrollArea);

    // Measure with the scroll bar the result will need; a change of overflow measures again once.
    qreal measured = m_contentHeight;
    for (int pass = 0; pass < 2; ++pass) {
        const bool overflowing = m_cap < measured;
        const bool legacyOverflow = overflowing && legacy;
        const int viewportWidth = width() - (legacyOverflow ? barWidth : 0);
        const qreal trailing = legacyOverflow ? legacyGap : m_alignmentInset;
        const int rowWidth = std::max(0, int(std::floor(viewportWidth - trailing)));
        int y = 0;
        for (SectionView* view : m_sectionViews) {
            const int height = view->heightForWidth(rowWidth);
            view->setGeometry(0, y, rowWidth, height);
            // Hidden widgets get their resize events only when shown; the rows are measured before.
            view->layOut();
            y += height;
        }
        if (m_footer->isVisibleTo(m_content)) {
            const int height = m_footer->heightForWidth(rowWidth);
            m_footer->setGeometry(0, y, rowWidth, height);
            y += height;
        }
        m_content->resize(std::max(0, viewportWidth), y);
        const bool settled = (m_cap < y) == overflowing;
        measured = y;
        if (settled) break;
    }

    const qreal oldHeight = listHeight();
    m_contentHeight = measured;
    const bool overflowing = overflows();
    m_scrollArea->setVerticalScrollBarPolicy(overflowing ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    m_divider->setGeometry(0, 0, width(), dividerHeight);
    m_divider->setTrailingInset(m_alignmentInset + trailingOverhang());
    m_scrollArea->setGeometry(0, dividerHeight, width(), int(std::ceil(std::min(m_cap, m_contentHeight))));
    if (listHeight() != oldHeight) {
        updateGeometry();
        emit listHeightChanged();
    }
}

int CappedScrollList::listHeight() const {
    return m_divider->height() + int(std::ceil(std::min(m_cap, m_contentHeight)));
}

QSize CappedScrollList::sizeHint() const {
    return {int(PopoverMetrics::standard().contentWidth()), listHeight()};
}

void CappedScrollList::resizeEvent(QResizeEvent*) {
    layOut();
}

ItemRow* CappedScrollList::row(const Uuid& id) const {
    const auto found = m_rows.find(id);
    return found == m_rows.end() ? nullptr : found->second;
}

std::vector<ItemRow*> CappedScrollList::rows() const {
    std::vector<ItemRow*> out;
    for (const SectionView* view : m_sectionViews)
        for (ItemRow* row : view->rows()) out.push_back(row);
    return out;
}

QString CappedScrollList::footerText() const {
    return m_footer->isVisibleTo(m_content) ? m_footer->text() : QString();
}

}  // namespace vanto
