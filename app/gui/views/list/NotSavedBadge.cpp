#include "app/gui/views/list/NotSavedBadge.h"

#include "app/base/words/Texts.h"
#include "app/gui/views/notices/NotSavedInfo.h"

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
