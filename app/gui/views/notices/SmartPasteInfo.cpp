#include "app/gui/views/notices/SmartPasteInfo.h"

#include "app/base/words/ListFormat.h"
#include "app/base/words/ShownText.h"
#include "app/base/words/Texts.h"

namespace vanto {

QString SmartPasteInfo::thisPaste(const std::vector<SmartPaste::Fix>& fixes,
                                  const std::optional<std::string>& appName) {
    std::vector<std::string> labels;
    labels.reserve(fixes.size());
    for (SmartPaste::Fix fix : fixes) labels.push_back(SmartPaste::label(fix));
    const std::string joined = ListFormat::conjunction(labels);
    if (appName) return localizedFormat("For %@: %@.", {labelBudget.shown(*appName), joined});
    return localizedFormat("This paste: %@.", {joined});
}

SmartPasteInfo::SmartPasteInfo(const std::vector<SmartPaste::Fix>& fixes, const std::optional<std::string>& appName,
                               QWidget* parent)
    : InfoBubbleView(parent) {
    addHeading(localized("Smart Paste"), QStringLiteral("wand.and.sparkles"));
    addText(
        localizedWithKeys("Tidies what you paste so it fits the app it’s going into. A normal ⌘V is never changed."),
        Theme::font(12), true);
    addText(thisPaste(fixes, appName), Theme::font(12, QFont::Medium), true);
    addText(localized("Change this in Settings › Smart Paste."), Theme::captionFont(), false,
            TextBlock::Tone::secondaryLabel);
}

}  // namespace vanto
