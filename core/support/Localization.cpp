#include "core/support/Localization.h"

#include <mutex>

namespace vanto::Localization {

namespace {
std::mutex translatorMutex;
Translator& currentTranslator() {
    static Translator translator;
    return translator;
}
}  // namespace

void setTranslator(Translator translator) {
    std::lock_guard lock(translatorMutex);
    currentTranslator() = std::move(translator);
}

std::string text(std::string_view englishKey) {
    Translator translator;
    {
        std::lock_guard lock(translatorMutex);
        translator = currentTranslator();
    }
    return translator ? translator(englishKey) : std::string(englishKey);
}

std::string format(std::string_view englishKey, std::initializer_list<std::string_view> texts,
                   std::initializer_list<long long> numbers) {
    const std::string pattern = text(englishKey);
    auto nextText = texts.begin();
    auto nextNumber = numbers.begin();
    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        if (pattern.compare(i, 2, "%@") == 0) {
            if (nextText != texts.end()) out += *nextText++;
            i += 2;
        } else if (pattern.compare(i, 4, "%lld") == 0) {
            if (nextNumber != numbers.end()) out += std::to_string(*nextNumber++);
            i += 4;
        } else {
            out += pattern[i++];
        }
    }
    return out;
}

}  // namespace vanto::Localization
