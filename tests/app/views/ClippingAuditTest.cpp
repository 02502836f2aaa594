// Every view of the panel at its two real widths (standard and large), with the Linux key names: each text fits
// the rectangle it is drawn in, or is cut on purpose (an eliding line). A table of views and their states.
#include "app/views/EmptyHistoryView.h"
#include "app/views/ItemRow.h"
#include "app/views/KeyPairRow.h"
#include "app/views/PopoverButton.h"
#include "app/views/PopoverView.h"
#include "app/views/SelectionBar.h"
#include "app/views/ShortcutOverlay.h"
#include "app/views/TextBlock.h"
#include "app/views/ViewEnvironment.h"
#include "platform/fake/FakeDesktopPreferences.h"
#include "tests/app/views/PopoverViewTesting.h"
#include "tests/app/views/ViewsTesting.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QLocale>

#include <functional>

using namespace vanto;
using namespace vanto::testing;

namespace {

std::string describe(const QWidget& widget, const QString& text) {
    const QRect shown(widget.mapTo(widget.window(), QPoint(0, 0)), widget.size());
    return widget.metaObject()->className() + std::string(" \"") + text.toStdString() + "\" at " +
           std::to_string(shown.x()) + "," + std::to_string(shown.y()) + " " + std::to_string(shown.width()) + "×" +
           std::to_string(shown.height()) + " wanting " + std::to_string(widget.sizeHint().width());
}

// The texts of `root` that do not fit where they are drawn: drawn past an ancestor's edge, narrower than their
// one line, lower than their wrapped lines, or (key rows, picked numbers, buttons) past their own shapes.
std::vector<std::string> clippedTexts(QWidget& root) {
    std::vector<std::string> out;
    const QRect bounds = root.rect();
    for (QWidget* widget : root.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&root)) continue;
        const QRect inRoot(widget->mapTo(&root, QPoint(0, 0)), widget->size());
        const auto check = [&](bool fits, const QString& text) {
            if (!fits) out.push_back(describe(*widget, text));
        };
        if (auto* block = qobject_cast<TextBlock*>(widget)) {
            if (block->text().isEmpty()) continue;
            const bool elides = block->sizePolicy().horizontalPolicy() == QSizePolicy::Expanding &&
                                !block->hasHeightForWidth();
            if (block->hasHeightForWidth())
                check(block->height() >= block->heightForWidth(block->width()), block->text());
            else if (!elides)
                check(block->width() + 0.5 >= block->naturalWidth(), block->text());
            check(bounds.contains(inRoot), block->text());
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            if (label->text().isEmpty()) continue;
            check(label->wordWrap() ? label->height() >= label->heightForWidth(label->width())
                                    : label->width() >= label->sizeHint().width(),
                  label->text());
            check(bounds.contains(inRoot), label->text());
        } else if (auto* button = qobject_cast<PopoverButton*>(widget)) {
            const QString text = button->title() + QStringLiteral(" ") + button->shownShortcut().value_or(QString());
            // A squeezed button gives up at most half of its padding; its text is never cut.
            const qreal least = button->sizeHint().width() - PopoverButton::horizontalPadding;
            check(button->width() >= least && bounds.contains(inRoot), text);
        } else if (auto* keys = qobject_cast<KeyPairRow*>(widget)) {
            for (const auto& line : keys->lines(keys->width())) {
                KeyPairRow one(line);
                check(one.oneLineWidth() <= keys->width(), line.front().keys);
            }
            check(keys->height() >= keys->heightForWidth(keys->width()) && bounds.contains(inRoot),
                  keys->accessibleName());
        } else if (auto* row = qobject_cast<ItemRow*>(widget)) {
            if (const auto* pick = std::get_if<ItemRowLook::PickNumber>(&row->look().badge)) {
                const QString number = QLocale().toString(qulonglong(pick->number));
                const qreal text = QFontMetricsF(ItemRow::pickFont()).horizontalAdvance(number);
                check(text + 2 * ItemRow::pickMargin <= row->badgeRect().width() + 0.5, number);
            }
        }
    }
    return out;
}

// The panel's root at a preset, as the view tests open it.
class ClippingAuditTest : public PopoverViewTest {};

TEST_F(ClippingAuditTest, EveryPanelViewFitsAtBothWidths) {
    struct State {
        const char* name;
        std::function<void()> setUp;
    };
    const std::vector<State> states = {
        {"empty history", [] {}},
        {"a dozen rows",
         [this] {
             std::vector<ClipItem> items;
             for (int i = 1; i <= 12; ++i) items.push_back(textItem("Row number " + std::to_string(i)));
             add(items);
         }},
        {"Shift held on a row", [this] { model->setHeldKey(PopoverModel::HeldKey::shift); }},
        {"Ctrl held on the rows", [this] { model->setHeldKey(PopoverModel::HeldKey::command); }},
        {"all picked",
         [this] {
             model->setHeldKey(std::nullopt);
             model->selectAll();
         }},
        {"all picked with Ctrl held", [this] { model->setHeldKey(PopoverModel::HeldKey::command); }},
    };
    for (const PopoverMetrics& metrics : {PopoverMetrics::standard(), PopoverMetrics::large()}) {
        history.clear();
        settleHistory();
        open(metrics);
        for (const State& state : states) {
            const QString name =
                QStringLiteral("audit-%1-%2").arg(int(metrics.panelWidth)).arg(QString::fromUtf8(state.name));
            SCOPED_TRACE(name.toStdString());
            state.setUp();
            settle();
            view->refresh();
            QCoreApplication::processEvents();
            EXPECT_EQ(clippedTexts(*view), std::vector<std::string>{});
            save(render(*view, 2), QString(name).replace(' ', '-'));
        }
    }
}

// The shortcut sheet is 620 wide at every panel size. Each column's keys take that column's widest keys; a label
// takes a second line only when it is wider than what they leave, and never a third.
TEST_F(ClippingAuditTest, TheShortcutSheetFitsItsLabels) {
    ShortcutOverlay sheet(settings, [] {});
    sheet.resize(sheet.sizeHint());
    sheet.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(clippedTexts(sheet), std::vector<std::string>{});
    for (const TextBlock* label : sheet.findChildren<TextBlock*>()) {
        if (!label->hasHeightForWidth() || label->shownLines().size() == 1) continue;
        EXPECT_GT(label->naturalWidth(), label->width()) << label->text().toStdString();
        EXPECT_EQ(label->shownLines().size(), 2) << label->text().toStdString();
    }
    save(render(sheet, 2), QStringLiteral("audit-shortcut-sheet"));
}

}  // namespace
