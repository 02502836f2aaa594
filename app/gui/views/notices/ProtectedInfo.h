#pragma once

#include "app/gui/views/notices/InfoBubbleView.h"
#include "core/model/SensitiveKind.h"
#include "core/support/Date.h"

#include <QLocale>
#include <QTimeZone>

#include <optional>
#include <vector>

namespace vanto {

// Why a row carries the Protected badge, how the item is kept and when it goes.
class ProtectedInfo : public InfoBubbleView {
    Q_OBJECT

public:
    // The first that holds: marked private by its source, no kinds found, one kind, several kinds.
    static QString reason(const std::vector<SensitiveKind>& kinds, bool isMarkedPrivate);
    // "It’s masked, kept only in memory and never saved to disk."
    static QString keeping();
    // The badge's tooltip: the reason, the keeping and, with an expiry date, the removal, joined by blanks.
    static QString explanation(const std::vector<SensitiveKind>& kinds, bool isMarkedPrivate,
                               std::optional<Date> expiresAt, const QTimeZone& zone = QTimeZone::systemTimeZone(),
                               const QLocale& locale = QLocale());

    ProtectedInfo(const std::vector<SensitiveKind>& kinds, bool isMarkedPrivate, std::optional<Date> expiresAt,
                  QWidget* parent = nullptr);
};

}  // namespace vanto
