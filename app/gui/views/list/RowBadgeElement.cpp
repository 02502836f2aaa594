#include "app/gui/views/list/RowBadgeElement.h"

#include "app/gui/look/AccessibleElement.h"

#include <QRectF>

namespace vanto {

std::optional<RowBadgeElement::Texts> RowBadgeElement::texts(const ItemRowLook::Badge& badge) {
    if (const auto* smart = std::get_if<SmartPasteBadge>(&badge))
        return Texts{SmartPasteBadge::accessibilityLabel(), smart->explanation()};
    if (const auto* notSaved = std::get_if<NotSavedBadge>(&badge))
        return Texts{NotSavedBadge::accessibilityLabel(), notSaved->accessibilityValue()};
    if (const auto* secret = std::get_if<ProtectedBadge>(&badge))
        return Texts{ProtectedBadge::accessibilityLabel(), secret->accessibilityValue()};
    if (const auto* format = std::get_if<FormatBadge>(&badge))
        return Texts{FormatBadge::accessibilityLabel(),
                     format->label + QStringLiteral(". ") + FormatBadge::accessibilityHint()};
    return std::nullopt;
}

RowBadgeElement::RowBadgeElement(QWidget* row) : QWidget(row) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    AccessibleElement::markSingle(*this, QString());
    hide();
}

void RowBadgeElement::follow(const std::optional<Texts>& texts, const QRectF& frame) {
    if (!texts || frame.isEmpty()) {
        hide();
        return;
    }
    setGeometry(frame.toAlignedRect());
    // Setting a text tells assistive technology even when it is the same.
    if (accessibleName() != texts->name) setAccessibleName(texts->name);
    if (accessibleDescription() != texts->description) setAccessibleDescription(texts->description);
    show();
}

}  // namespace vanto
