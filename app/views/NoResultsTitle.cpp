#include "app/views/NoResultsTitle.h"

#include "app/views/Texts.h"

#include <unicode/listformatter.h>
#include <unicode/locid.h>

#include <memory>
#include <string>
#include <vector>

namespace vanto::NoResultsTitle {

namespace {

// "a, b or c" in the user's language.
std::string alternatives(const std::vector<std::string>& words) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::ListFormatter> formatter(
        icu::ListFormatter::createInstance(icu::Locale::getDefault(), ULISTFMT_TYPE_OR, ULISTFMT_WIDTH_WIDE, status));
    std::vector<icu::UnicodeString> items;
    for (const std::string& word : words) items.push_back(icu::UnicodeString::fromUTF8(word));
    icu::UnicodeString joined;
    if (formatter) formatter->format(items.data(), static_cast<int32_t>(items.size()), joined, status);
    std::string out;
    if (U_FAILURE(status) || !formatter) {
        // Without ICU's data the words still read as a list.
        for (const std::string& word : words) out += (out.empty() ? "" : ", ") + word;
        return out;
    }
    return joined.toUTF8String(out);
}

}  // namespace

QString title(const SearchQuery& search) {
    if (!search.text.empty()) return localizedFormat("No results for “%@”", {search.text});
    std::vector<std::string> kinds;
    std::vector<std::string> apps;
    for (const SearchToken& token : search.tokens) {
        if (const SearchFilter* filter = token.kindFilter()) kinds.push_back(filter->nounInSentence());
        if (const AppFilter* app = token.appFilter()) apps.push_back(app->name);
    }
    if (!kinds.empty() && !apps.empty())
        return localizedFormat("No %@ from %@", {alternatives(kinds), alternatives(apps)});
    if (!kinds.empty()) return localizedFormat("No %@ in your history", {alternatives(kinds)});
    if (!apps.empty()) return localizedFormat("No items from %@", {alternatives(apps)});
    return localized("No items in your history");
}

}  // namespace vanto::NoResultsTitle
