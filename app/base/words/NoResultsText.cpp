#include "app/base/words/NoResultsText.h"

#include "app/base/words/ListFormat.h"
#include "app/base/words/Texts.h"

#include "core/search/SearchIndex.h"

#include <QLocale>

#include <string>
#include <vector>

namespace vanto::NoResultsText {

QString title(const SearchQuery& search) {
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

QString partlySearchedNote() {
    return localizedFormat("Only the first %@ characters of long items are searched.",
                           {QLocale().toString(qlonglong(SearchIndex::characterLimit)).toStdString()});
}

}  // namespace vanto::NoResultsText
