#pragma once

#include "core/settings/KeyNames.h"
#include "core/support/Localization.h"

#include <QString>

#include <initializer_list>
#include <string_view>

namespace vanto {

// User-visible texts of the app: the English text is the key (see core/support/Localization.h).
inline QString localized(std::string_view englishKey) {
    return QString::fromStdString(Localization::text(englishKey));
}

// The same with its key glyphs ("⌘V") written as this desktop's key names ("Ctrl+V").
inline QString localizedWithKeys(std::string_view englishKey) {
    return QString::fromStdString(KeyNames::inSentence(Localization::text(englishKey)));
}

// A string-table format: each "%@" takes the next text, each "%lld" the next number.
inline QString localizedFormat(std::string_view englishKey, std::initializer_list<std::string_view> texts,
                               std::initializer_list<long long> numbers = {}) {
    return QString::fromStdString(Localization::format(englishKey, texts, numbers));
}

}  // namespace vanto
