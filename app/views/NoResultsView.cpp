#include "app/views/NoResultsView.h"

#include "app/look/Theme.h"
#include "app/views/TextBlock.h"
#include "app/words/ListFormat.h"
#include "app/words/Texts.h"

#include <QVBoxLayout>

#include <string>
#include <vector>

namespace vanto {

QString NoResultsView::title(const SearchQuery& search) {
    if (!search.text.empty()) return localizedFormat("No results for “%@”", {search.text});
    std::vector<std::string> kinds;
    std::vector<std::string> apps;
    for (const SearchToken& token : search.tokens) {
        if (const SearchFilter* filter = token.kindFilter()) kinds.push_back(filter->nounInSentence());
        if (const AppFilter* app = token.appFilter()) apps.push_back(app->name);
    }
    if (!kinds.empty() && !apps.empty())
        return localizedFormat("No %@ from %@", {ListFormat::disjunction(kinds), ListFormat::disjunction(apps)});
    if (!kinds.empty()) return localizedFormat("No %@ in your history", {ListFormat::disjunction(kinds)});
    if (!apps.empty()) return localizedFormat("No items from %@", {ListFormat::disjunction(apps)});
    return localized("No items in your history");
}

NoResultsView::NoResultsView(const SearchQuery& search, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 22, 10, 12);
    column->setSpacing(4);
    m_title = new TextBlock(title(search), Theme::font(13, QFont::DemiBold), TextBlock::Fit::wraps, this);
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
