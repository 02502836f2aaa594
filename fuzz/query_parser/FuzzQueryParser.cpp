// Parses arbitrary search-field text with a caret anywhere: no crash, and every partial tag lies inside the text.
#include "core/search/SearchQuery.h"
#include "core/text/Utf8.h"

#include <cstdlib>
#include <string>

using namespace vanto;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::size_t caretSeed = data[0];
    // The search field hands over valid UTF-8; repair as the edge does.
    const std::string text = Utf8::repaired(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    const std::vector<AppFilter> apps = {AppFilter(std::string("com.tinyspeck.slackmacgap"), "Slack"),
                                         AppFilter(std::nullopt, "Ëditor Prö"), AppFilter(std::string("x"), "日本")};

    const SearchQuery query = SearchQuery::parsing(text, apps);
    if (!Utf8::isValid(query.text)) std::abort();

    const std::size_t length = Utf8::utf16Length(text);
    const std::size_t caret = length == 0 ? 0 : caretSeed % (length + 1);
    if (auto partial = SearchQuery::partialTag(text, caret)) {
        if (partial->start > partial->end || partial->end > length) std::abort();
        if (!Utf8::isValid(partial->prefix)) std::abort();
    }
    for (const auto& word : {std::string_view(text).substr(0, 12), std::string_view(text)})
        SearchQuery::token(word, apps);
    return 0;
}
