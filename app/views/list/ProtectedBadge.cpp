#include "app/views/list/ProtectedBadge.h"

#include "app/views/notices/ProtectedInfo.h"
#include "app/words/Texts.h"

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
