#include "app/gui/views/notices/ProtectedInfo.h"

#include "app/base/words/ExpiryText.h"
#include "app/base/words/ListFormat.h"
#include "app/base/words/Texts.h"

#include <string>

namespace vanto {

QString ProtectedInfo::reason(const std::vector<SensitiveKind>& kinds, bool isMarkedPrivate) {
    if (isMarkedPrivate) return localized("Your password manager marked it as private.");
    if (kinds.empty()) return localized("It looks private.");
    if (kinds.size() == 1) return localizedFormat("It looks like %@.", {SensitiveKinds::phrase(kinds.front())});
    std::vector<std::string> phrases;
    phrases.reserve(kinds.size());
    for (SensitiveKind kind : kinds) phrases.push_back(SensitiveKinds::phrase(kind));
    return localizedFormat("It contains %@.", {ListFormat::conjunction(phrases)});
}

QString ProtectedInfo::keeping() {
    return localized("It’s masked, kept only in memory and never saved to disk.");
}

QString ProtectedInfo::explanation(const std::vector<SensitiveKind>& kinds, bool isMarkedPrivate,
                                   std::optional<Date> expiresAt, const QTimeZone& zone, const QLocale& locale) {
    QStringList sentences{reason(kinds, isMarkedPrivate), keeping()};
    if (expiresAt) sentences << ExpiryText::removal(*expiresAt, zone, locale);
    return sentences.join(u' ');
}

ProtectedInfo::ProtectedInfo(const std::vector<SensitiveKind>& kinds, bool isMarkedPrivate,
                             std::optional<Date> expiresAt, QWidget* parent)
    : InfoBubbleView(parent) {
    addHeading(localized("Protected"), QStringLiteral("lock.fill"));
    addText(reason(kinds, isMarkedPrivate), Theme::font(12, QFont::Medium), true);
    addText(keeping(), Theme::font(12), true);
    if (expiresAt) addText(ExpiryText::removal(*expiresAt), Theme::font(12), true);
    addText(localized("Press Space to see it. Change what’s protected in Settings › Privacy."), Theme::captionFont(),
            true, TextBlock::Tone::secondaryLabel);
}

}  // namespace vanto
