/*
 * Puts arrows on both sides of the label, up and down when `vertical`, left and right otherwise,
 * and looks up the fixed tooltip and accessibility strings at each call.
 */
#include "app/gui/views/list/FormatBadge.h"

#include "app/base/words/Texts.h"

namespace vanto {

QString FormatBadge::text() const {
    return vertical ? QStringLiteral("↑ ") + label + QStringLiteral(" ↓")
                    : QStringLiteral("← ") + label + QStringLiteral(" →");
}

QString FormatBadge::help() {
    return localized("← → paste in another format, for this paste only");
}

QString FormatBadge::accessibilityLabel() {
    return localized("Paste format");
}

QString FormatBadge::accessibilityHint() {
    return localized("Left and right arrows change the format.");
}

}  // namespace vanto
