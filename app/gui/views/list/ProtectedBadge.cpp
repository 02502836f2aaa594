#include "app/gui/views/list/ProtectedBadge.h"

#include "app/base/words/Texts.h"
#include "app/gui/views/notices/ProtectedInfo.h"

namespace vanto {

ShortcutBadge ProtectedBadge::badge() const {
    return {localized("Protected"), true, QStringLiteral("lock.fill")};
}

QString ProtectedBadge::accessibilityLabel() {
    return localized("Protected");
}

QString ProtectedBadge::accessibilityValue() const {
    return ProtectedInfo::explanation(secret.kinds, secret.isMarkedPrivate, expiresAt);
}

}  // namespace vanto
