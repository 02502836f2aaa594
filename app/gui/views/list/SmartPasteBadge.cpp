#include "app/gui/views/list/SmartPasteBadge.h"

#include "app/base/words/ListFormat.h"
#include "app/base/words/Texts.h"

namespace vanto {

ShortcutBadge SmartPasteBadge::badge() const {
    return {localized("Smart"), true, QStringLiteral("wand.and.sparkles")};
}

QString SmartPasteBadge::accessibilityLabel() {
    return localized("Smart Paste");
}

QString SmartPasteBadge::explanation() const {
    std::vector<std::string> labels;
    for (SmartPaste::Fix fix : fixes) labels.push_back(SmartPaste::label(fix));
    const std::string changes = ListFormat::conjunction(labels);
    if (appName)
        return localizedFormat("Smart Paste for %@: %@. Change this in Settings › Smart Paste.", {*appName, changes});
    return localizedFormat("Smart Paste: %@. Change this in Settings › Smart Paste.", {changes});
}

}  // namespace vanto
