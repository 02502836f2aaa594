#include "app/views/notices/NoResultsView.h"

#include "app/look/Theme.h"
#include "app/views/parts/TextBlock.h"
#include "app/words/NoResultsText.h"
#include "app/words/Texts.h"

#include <QVBoxLayout>

namespace vanto {

NoResultsView::NoResultsView(const SearchQuery& search, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 22, 10, 12);
    column->setSpacing(4);
    m_title =
        new TextBlock(NoResultsText::title(search), Theme::font(13, QFont::DemiBold), TextBlock::Fit::wraps, this);
    m_title->setCentered(true);
    column->addWidget(m_title);
    if (showsConcealedNote(search)) {
        m_note = new TextBlock(localized("Concealed items aren’t searchable."), Theme::font(12), TextBlock::Fit::wraps,
                               this);
        m_note->setTone(TextBlock::Tone::secondaryLabel);
        m_note->setCentered(true);
        column->addWidget(m_note);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

}  // namespace vanto
