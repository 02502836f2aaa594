#include "app/base/words/ListFormat.h"

#include <unicode/listformatter.h>
#include <unicode/locid.h>

#include <memory>

namespace vanto::ListFormat {

namespace {

std::string joined(const std::vector<std::string>& words, UListFormatterType type) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::ListFormatter> formatter(
        icu::ListFormatter::createInstance(icu::Locale::getDefault(), type, ULISTFMT_WIDTH_WIDE, status));
    std::vector<icu::UnicodeString> items;
    for (const std::string& word : words) items.push_back(icu::UnicodeString::fromUTF8(word));
    icu::UnicodeString list;
    if (formatter) formatter->format(items.data(), static_cast<int32_t>(items.size()), list, status);
    std::string out;
    if (U_FAILURE(status) || !formatter) {
        for (const std::string& word : words) out += (out.empty() ? "" : ", ") + word;
        return out;
    }
    return list.toUTF8String(out);
}

}  // namespace

std::string conjunction(const std::vector<std::string>& words) {
    return joined(words, ULISTFMT_TYPE_AND);
}

std::string disjunction(const std::vector<std::string>& words) {
    return joined(words, ULISTFMT_TYPE_OR);
}

}  // namespace vanto::ListFormat
