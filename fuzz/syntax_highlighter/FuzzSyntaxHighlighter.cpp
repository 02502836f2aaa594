// Tokenizes arbitrary text in the language the first byte picks (or a guessed one): tokens are non-empty, sorted,
// never overlap, stay inside the text and begin and end on character boundaries.
#include "core/syntax/SyntaxHighlighter.h"
#include "core/text/Graphemes.h"
#include "core/text/Utf8.h"

#include <algorithm>
#include <cstdlib>
#include <string>

using namespace vanto;
using SyntaxHighlighter::Language;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    constexpr int languageCount = static_cast<int>(Language::generic) + 1;
    const int choice = data[0] % (languageCount + 1);
    const std::optional<Language> language =
        choice == languageCount ? std::nullopt : std::optional(static_cast<Language>(choice));
    // Texts reach the highlighter as valid UTF-8; repair as the edge does.
    const std::string text = Utf8::repaired(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));

    const auto tokens = SyntaxHighlighter::tokens(text, language);
    const std::vector<std::size_t> boundaries = Graphemes::boundaries(text);
    auto isBoundary = [&](std::size_t offset) {
        return std::binary_search(boundaries.begin(), boundaries.end(), offset);
    };
    std::size_t previousEnd = 0;
    for (const SyntaxHighlighter::Token& token : tokens) {
        if (token.start < previousEnd || token.end <= token.start || token.end > text.size()) std::abort();
        if (!isBoundary(token.start) || !isBoundary(token.end)) std::abort();
        previousEnd = token.end;
    }
    SyntaxHighlighter::guess(text);
    return 0;
}
