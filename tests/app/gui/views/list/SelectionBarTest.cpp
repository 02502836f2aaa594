// The selection bar over a real model: what Paste All runs for every Enter binding, the tooltips after rebinding,
// the format line, pasting off, held Ctrl and a narrow bar; and how a click is routed by the keys held.
#include "app/gui/look/TapAction.h"
#include "app/gui/views/item/ClickModifiers.h"
#include "app/gui/views/list/SelectionBar.h"
#include "app/gui/views/parts/PopoverButton.h"
#include "app/gui/views/parts/TextBlock.h"
#include "tests/app/base/popover/PopoverTesting.h"
#include "tests/app/gui/views/ViewsTesting.h"

#include <QApplication>

using namespace vanto;
using namespace vanto::testing;

namespace {

class SelectionBarTest : public PopoverTest {
protected:
    static void SetUpTestSuite() { ensureApplication(); }

    // A model with these items picked.
    PopoverModel& picking(const std::vector<ClipItem>& items) {
        add(items);
        PopoverModel& popover = makeModel();
        popover.selectAll();
        return popover;
    }

    QImage shoot(SelectionBar& bar, int width, const QString& name) {
        bar.setFixedSize(width, bar.heightForWidth(width));
        bar.show();
        QApplication::processEvents();
        const QImage image = render(bar, 2);
        save(image, name + QStringLiteral("@2x"));
        return image;
    }
};

TEST_F(SelectionBarTest, PasteAllRunsWhatPlainEnterIsBoundTo) {
    const struct {
        ReturnShortcut chord;
        PasteAction action;
        PasteAction expected;
    } cases[] = {
        {ReturnShortcut::returnKey, PasteAction::original, PasteAction::original},
        {ReturnShortcut::returnKey, PasteAction::plain, PasteAction::plain},
        {ReturnShortcut::returnKey, PasteAction::inOrder, PasteAction::inOrder},
        // Moving the paste as copied away leaves Enter free: it pastes as copied.
        {ReturnShortcut::option, PasteAction::original, PasteAction::original},
    };
    for (const auto& c : cases) {
        settings.restoreDefaultPasteKeys();
        settings.setShortcut(c.chord, c.action);
        EXPECT_EQ(SelectionBar::pasteAllAction(settings), c.expected) << PasteActions::rawValue(c.action);
    }
    settings.setShortcut(ReturnShortcut::option, PasteAction::original);
    ASSERT_FALSE(settings.pasteAction(ReturnShortcut::returnKey));
}

TEST_F(SelectionBarTest, PasteAllPastesThePickedItemsWithThatAction) {
    PopoverModel& popover = picking({textItem("one"), textItem("two")});
    settings.setShortcut(ReturnShortcut::returnKey, PasteAction::plain);
    SelectionBar bar(popover);
    TapAction::of(&bar.pasteAllButton())->trigger();
    time.advance(Seconds{1});
    ASSERT_FALSE(actions.calls.empty());
    const auto& call = actions.calls.back();
    EXPECT_EQ(call.name, "pasteAll");
    EXPECT_EQ(call.items.size(), 2u);
    EXPECT_EQ(call.options.format, TextFormat::plain);
}

TEST_F(SelectionBarTest, TooltipsNameTheBoundChords) {
    EXPECT_EQ(SelectionBar::inOrderHelp(settings).toStdString(),
              "Paste in Order (Ctrl+Enter): pastes the first, then the next on each Ctrl+V");
    EXPECT_EQ(SelectionBar::pasteAllHelp(settings).toStdString(),
              "Enter pastes them all at once. Shift+Enter joins them as plain text.");
    settings.setShortcut(ReturnShortcut::option, PasteAction::plain);
    settings.setShortcut(ReturnShortcut::returnKey, PasteAction::inOrder);
    EXPECT_EQ(SelectionBar::inOrderHelp(settings).toStdString(),
              "Paste in Order (Enter): pastes the first, then the next on each Ctrl+V");
    EXPECT_EQ(SelectionBar::pasteAllHelp(settings).toStdString(),
              QStringLiteral("%1 pastes them all at once. Alt+Enter joins them as plain text.")
                  .arg(QString::fromStdString(ReturnShortcuts::label(settings.shortcut(PasteAction::original))))
                  .toStdString());
}

TEST_F(SelectionBarTest, TheFormatLineOnlyForASharedChosenFormat) {
    {
        PopoverModel& colors = picking({colorItem("#ff0000"), colorItem("#00ff00")});
        SelectionBar bar(colors);
        ASSERT_TRUE(SelectionBar::formatLineText(colors));
        EXPECT_EQ(SelectionBar::formatLineText(colors)->toStdString(), "2 colors will paste as");
        EXPECT_FALSE(bar.formatLine()->isHidden());
        shoot(bar, 300, QStringLiteral("selection-bar-format"));
    }
    PopoverModel& mixed = picking({textItem("words"), colorItem("#0000ff")});
    SelectionBar bar(mixed);
    EXPECT_FALSE(SelectionBar::formatLineText(mixed));
    EXPECT_TRUE(bar.formatLine()->parentWidget()->isHidden());
    shoot(bar, 300, QStringLiteral("selection-bar"));
}

TEST_F(SelectionBarTest, PastingOffHoldingCtrlAndANarrowBar) {
    PopoverModel& popover = picking({textItem("one"), textItem("two"), textItem("three")});
    SelectionBar bar(popover);
    shoot(bar, 360, QStringLiteral("selection-bar-plain"));
    EXPECT_EQ(bar.countLabel().text().toStdString(), "3 selected");
    EXPECT_FALSE(bar.inOrderButton()->isHidden());
    EXPECT_EQ(bar.pasteAllButton().title().toStdString(), "Paste All");
    EXPECT_FALSE(bar.pasteAllButton().shownShortcut());

    popover.setHeldKey(PopoverModel::HeldKey::command);
    shoot(bar, 360, QStringLiteral("selection-bar-ctrl"));
    EXPECT_EQ(bar.countLabel().text().toStdString(), "3");
    EXPECT_EQ(bar.inOrderButton()->shownShortcut().value_or(QString()).toStdString(), "Ctrl+Enter");
    EXPECT_EQ(bar.pasteAllButton().shownShortcut().value_or(QString()).toStdString(), "Enter");

    popover.setHeldKey(std::nullopt);
    popover.setPastingIsOff(true);
    shoot(bar, 300, QStringLiteral("selection-bar-pasting-off"));
    EXPECT_TRUE(bar.inOrderButton()->isHidden());
    EXPECT_EQ(bar.pasteAllButton().title().toStdString(), "Copy All");
    popover.setHeldKey(PopoverModel::HeldKey::command);
    EXPECT_EQ(bar.pasteAllButton().shownShortcut().value_or(QString()).toStdString(), "Enter");

    popover.setHeldKey(std::nullopt);
    popover.setPastingIsOff(false);
    shoot(bar, 276, QStringLiteral("selection-bar-narrow"));
    EXPECT_EQ(bar.countLabel().text().toStdString(), "3");
    EXPECT_EQ(bar.countLabel().toolTip().toStdString(), "3 selected");
}

TEST_F(SelectionBarTest, AClickIsRoutedByCtrlAndShiftOnly) {
    add({textItem("a"), textItem("b"), textItem("c")});
    const struct {
        Qt::KeyboardModifiers modifiers;
        std::vector<std::string> picked;
        std::string selected;
    } cases[] = {
        // Ctrl toggles the clicked item next to the selected one.
        {Qt::ControlModifier, {"c", "a"}, "a"},
        // With Shift the range from the anchor is picked.
        {Qt::ControlModifier | Qt::ShiftModifier, {"c", "b", "a"}, "a"},
        {Qt::ShiftModifier, {"c", "b", "a"}, "a"},
        // Alt and Super are ignored: a plain click selects the item alone.
        {Qt::AltModifier, {}, "a"},
        {Qt::MetaModifier, {}, "a"},
    };
    for (const auto& c : cases) {
        PopoverModel& popover = makeModel();
        ClickModifiers::route(idOf("a"), popover, c.modifiers);
        std::vector<std::string> picked;
        for (const Uuid& id : popover.pickedItems().selection().ids) picked.push_back(titleOf(id));
        EXPECT_EQ(picked, c.picked) << int(c.modifiers);
        EXPECT_EQ(titleOf(popover.navigation().current().selectedID), c.selected) << int(c.modifiers);
    }
}

}  // namespace
