#include "app/base/words/ExpiryText.h"

#include "app/base/words/LocalTime.h"
#include "app/base/words/Texts.h"

namespace vanto::ExpiryText {

QString removal(Date expiresAt, const QTimeZone& zone, const QLocale& locale) {
    return localizedFormat("Removed at %@, or when your computer locks.",
                           {LocalTime::shortTime(expiresAt, zone, locale).toStdString()});
}

}  // namespace vanto::ExpiryText
