#include "app/gui/views/notices/NoResultsView.h"

#include "app/base/words/NoResultsText.h"
#include "app/base/words/Texts.h"
#include "app/gui/look/Theme.h"
#include "app/gui/views/parts/TextBlock.h"

#include <QVBoxLayout>

namespace vanto {

NoResultsView::NoResultsView(const SearchQuery& search, bool searchedPartOfLongText, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 22, 10, 12);
    column->setSpacing(4);
    m_title =
        new TextBlock(NoResultsText::title(search), Theme::font(13, QFont::DemiBold), TextBlock::Fit::wraps, this);
    m_title->setCentered(true);
    column->addWidget(m_title);
    const auto note = [&](const QString& text) {
        auto* block = new TextBlock(text, Theme::font(12), TextBlock::Fit::wraps, this);
        block->setTone(TextBlock::Tone::secondaryLabel);
        block->setCentered(true);
        column->addWidget(block);
        return block;
    };
    if (showsConcealedNote(search) && searchedPartOfLongText)
        m_partlySearched = note(NoResultsText::partlySearchedNote());
    if (showsConcealedNote(search)) m_note = note(localized("Concealed items aren’t searchable."));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

}  // namespace vanto
