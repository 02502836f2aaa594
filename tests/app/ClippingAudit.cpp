#include "tests/app/ClippingAudit.h"

#include "app/gui/look/KeyPairRow.h"
#include "app/gui/views/list/ItemRow.h"
#include "app/gui/views/parts/PopoverButton.h"
#include "app/gui/views/parts/TextBlock.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QLocale>

#include <algorithm>

namespace vanto::testing {

namespace {

std::string describe(const QWidget& widget, const QString& text) {
    const QRect shown(widget.mapTo(widget.window(), QPoint(0, 0)), widget.size());
    return widget.metaObject()->className() + std::string(" \"") + text.toStdString() + "\" at " +
           std::to_string(shown.x()) + "," + std::to_string(shown.y()) + " " + std::to_string(shown.width()) + "×" +
           std::to_string(shown.height()) + " wanting " + std::to_string(widget.sizeHint().width());
}

bool isViewport(const QWidget& widget) {
    const auto* area = qobject_cast<const QAbstractScrollArea*>(widget.parentWidget());
    return area && area->viewport() == &widget;
}

// Whether an ancestor up to `root` cuts the widget off. A viewport scrolls what lies above or below it out of sight
// (only the part in sight goes on to be checked), but cuts a text at its side.
bool isCutByAncestors(const QWidget& widget, const QWidget& root) {
    QRect shown = widget.geometry();
    for (const QWidget* ancestor = widget.parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        const QRect bounds = ancestor->rect();
        if (isViewport(*ancestor)) {
            if (shown.left() < bounds.left() || shown.right() > bounds.right()) return true;
            shown.setTop(std::max(shown.top(), bounds.top()));
            shown.setBottom(std::min(shown.bottom(), bounds.bottom()));
            if (shown.isEmpty()) return false;
        } else if (!bounds.contains(shown)) {
            return true;
        }
        if (ancestor == &root) break;
        shown.translate(ancestor->pos());
    }
    return false;
}

QString buttonText(const QAbstractButton& button) {
    // A mnemonic's ampersand is not drawn.
    return QString(button.text()).remove(u'&');
}

}  // namespace

std::vector<std::string> clippedTexts(QWidget& root) {
    std::vector<std::string> out;
    for (QWidget* widget : root.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&root)) continue;
        QString text;
        bool fits = true;
        if (auto* block = qobject_cast<TextBlock*>(widget)) {
            text = block->text();
            const bool elides =
                block->sizePolicy().horizontalPolicy() == QSizePolicy::Expanding && !block->hasHeightForWidth();
            if (block->hasHeightForWidth())
                fits = block->height() >= block->heightForWidth(block->width());
            else if (!elides)
                fits = block->width() + 0.5 >= block->naturalWidth();
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            text = label->text();
            fits = label->wordWrap() ? label->height() >= label->heightForWidth(label->width())
                                     : label->width() >= label->sizeHint().width();
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            text = buttonText(*button);
            fits = button->width() >= button->sizeHint().width();
        } else if (auto* picker = qobject_cast<QComboBox*>(widget)) {
            // The picker is as wide as its longest choice, so every choice shows whole once picked.
            text = picker->currentText();
            fits = picker->width() >= picker->sizeHint().width();
        } else if (auto* button = qobject_cast<PopoverButton*>(widget)) {
            text = button->title() + QStringLiteral(" ") + button->shownShortcut().value_or(QString());
            // A squeezed button gives up at most half of its padding; its text is never cut.
            fits = button->width() >= button->sizeHint().width() - PopoverButton::horizontalPadding;
        } else if (auto* keys = qobject_cast<KeyPairRow*>(widget)) {
            text = keys->accessibleName().isEmpty() ? QStringLiteral("keys") : keys->accessibleName();
            for (const auto& line : keys->lines(keys->width())) {
                KeyPairRow one(line);
                if (one.oneLineWidth() > keys->width()) out.push_back(describe(*keys, line.front().keys));
            }
            fits = keys->height() >= keys->heightForWidth(keys->width());
        } else if (auto* row = qobject_cast<ItemRow*>(widget)) {
            if (const auto* pick = std::get_if<ItemRowLook::PickNumber>(&row->look().badge)) {
                const QString number = QLocale().toString(qulonglong(pick->number));
                const qreal width = QFontMetricsF(ItemRow::pickFont()).horizontalAdvance(number);
                if (width + 2 * ItemRow::pickMargin > row->badgeRect().width() + 0.5)
                    out.push_back(describe(*row, number));
            }
            continue;
        }
        if (!text.isEmpty() && (!fits || isCutByAncestors(*widget, root))) out.push_back(describe(*widget, text));
    }
    return out;
}

}  // namespace vanto::testing
