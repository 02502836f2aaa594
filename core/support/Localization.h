#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vanto {

// User-visible texts: the English text is the key and the default. The app points the hook at its translator.
namespace Localization {

using Translator = std::function<std::string(std::string_view englishKey)>;
void setTranslator(Translator translator);

// The text for the key in the current language (the key itself when there is no translation).
std::string text(std::string_view englishKey);

// Fills a format of the string tables: each "%@" takes the next text argument, each "%lld" the next number.
std::string format(std::string_view englishKey, std::initializer_list<std::string_view> texts,
                   std::initializer_list<long long> numbers = {});

}  // namespace Localization
}  // namespace vanto
