#include "app/gui/views/notices/NotSavedInfo.h"

#include "app/base/preferences/AppSettings.h"
#include "app/base/words/Texts.h"
#include "core/model/FileSize.h"
#include "core/settings/KeyNames.h"
#include "core/settings/SpokenKeys.h"

namespace vanto {

namespace {

constexpr std::string_view pasteKey = "⌘V";

}  // namespace

QString NotSavedInfo::reason(bool isImage) {
    return isImage ? localized("This image is too large to keep in history.")
                   : localized("This text is too large to keep in history.");
}

QString NotSavedInfo::limits() {
    return localizedFormat(
        "Vanto keeps text up to %@ and images up to %@.",
        {FileSize::string(AppSettings::maximumTextBytes), FileSize::string(AppSettings::maximumImageBytes)});
}

QString NotSavedInfo::stillPastes(bool keyInWords) {
    const std::string key = keyInWords ? SpokenKeys::text(pasteKey) : KeyNames::fromGlyphs(pasteKey);
    return localizedFormat("Until you copy something else, %@ still pastes it.", {key});
}

QString NotSavedInfo::explanation(bool isImage) {
    return QStringList{reason(isImage), limits(), stillPastes(true)}.join(u' ');
}

NotSavedInfo::NotSavedInfo(bool isImage, QWidget* parent) : InfoBubbleView(parent) {
    addHeading(localized("Not Saved"), QStringLiteral("externaldrive.badge.xmark"));
    addText(reason(isImage), Theme::font(12, QFont::Medium), true);
    addText(limits(), Theme::font(12), true);
    addText(stillPastes(false), Theme::captionFont(), true, TextBlock::Tone::secondaryLabel);
}

}  // namespace vanto
