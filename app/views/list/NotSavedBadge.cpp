#include "app/views/list/NotSavedBadge.h"

#include "app/views/notices/NotSavedInfo.h"
#include "app/words/Texts.h"

namespace vanto {

ShortcutBadge NotSavedBadge::badge() const {
    return {localized("Not Saved"), true, QStringLiteral("externaldrive.badge.xmark")};
}

QString NotSavedBadge::accessibilityLabel() {
    return localized("Not Saved");
}

QString NotSavedBadge::accessibilityValue() const {
    return NotSavedInfo::explanation(isImage);
}

}  // namespace vanto
