#pragma once

#include "app/gui/views/list/ItemRowLook.h"

#include <QString>
#include <QWidget>

#include <optional>

class QRectF;

namespace vanto {

// A row's badge as an element of its own for assistive technology, lying over the badge: its name and, as its
// description, what the badge explains ("Smart Paste" and the changes it makes for the destination, "Not Saved" and
// why, "Protected" and until when, "Paste format" with the format and the keys that change it). It draws nothing
// and takes no pointer events (the row under it does). Hidden while the row shows none of these badges.
class RowBadgeElement : public QWidget {
    Q_OBJECT

public:
    struct Texts {
        QString name;
        // The badge's value, then its hint where it has one.
        QString description;
        friend bool operator==(const Texts&, const Texts&) = default;
    };
    // None for a row without a badge, or with a picking number or a note (the row's own text says those).
    static std::optional<Texts> texts(const ItemRowLook::Badge& badge);

    explicit RowBadgeElement(QWidget* row);

    // Shows the element at `frame` (the row's coordinates) with these texts, or hides it without.
    void follow(const std::optional<Texts>& texts, const QRectF& frame);
};

}  // namespace vanto
