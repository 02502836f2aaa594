// An item's context menu, its actions for assistive technology, format stepping and dragging.
#include "app/gui/views/item/ItemAccessibilityActions.h"
#include "app/gui/views/item/ItemContextMenu.h"
#include "app/gui/views/item/ItemDrag.h"
#include "app/gui/views/list/ItemRow.h"
#include "app/gui/views/strip/MediaStrip.h"
#include "app/gui/views/strip/MediaStripThumbnail.h"
#include "tests/app/gui/views/list/RowsTesting.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace vanto;
using namespace vanto::testing;

namespace {

class ItemMenuTest : public RowsTest {
protected:
    ItemMenuTest() { makeModel(); }

    // The rows as one line: "Paste [Enter] | Copy [Ctrl+C] | - | More Paste Options { … } | …".
    std::string menu(const std::string& name) { return describe(ItemContextMenu::rows(*model, itemNamed(name))); }

    static std::string describe(const std::vector<ItemContextMenu::Row>& rows) {
        std::string out;
        for (const ItemContextMenu::Row& row : rows) {
            if (!out.empty()) out += " | ";
            switch (row.kind) {
                case ItemContextMenu::Row::Kind::divider:
                    out += "-";
                    break;
                case ItemContextMenu::Row::Kind::submenu:
                    out += row.title.toStdString() + " { " + describe(row.children) + " }";
                    break;
                case ItemContextMenu::Row::Kind::entry:
                    out += row.title.toStdString();
                    if (!row.keyLabel.isEmpty()) out += " [" + row.keyLabel.toStdString() + "]";
            }
        }
        return out;
    }

    std::vector<std::string> actionNames(const std::string& name, bool isSelected = false) {
        ItemRow row(*model, itemNamed(name));
        row.set(itemNamed(name), isSelected, std::nullopt);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&row);
        std::vector<std::string> names;
        for (const QString& action : accessible->actionInterface()->actionNames())
            names.push_back(action.toStdString());
        return names;
    }
};

TEST_F(ItemMenuTest, MenuPerKindWithPastingOnAndOff) {
    const std::string tail = "Delete [Delete] | - | Settings… [Ctrl+,]";
    EXPECT_EQ(menu("notSaved"), tail);
    EXPECT_EQ(menu("secret"),
              "Paste [Enter] | Paste as Plain Text [Shift+Enter] | - | Quick Look [Space] | - | " + tail);
    EXPECT_EQ(menu("image"),
              "Paste [Enter] | Paste as Plain Text [Shift+Enter] | Copy [Ctrl+C] | Paste Text | Copy Text | - | "
              "Quick Look [Space] | Open [Ctrl+O] | Show in Files [Ctrl+R] | - | " +
                  tail);
    EXPECT_EQ(menu("link"),
              "Paste [Enter] | Paste as Plain Text [Shift+Enter] | Copy [Ctrl+C] | - | "
              "Quick Look [Space] | Open Link [Ctrl+O] | - | " +
                  tail);
    EXPECT_EQ(menu("color"),
              "Paste [Enter] | Paste as Plain Text [Shift+Enter] | Copy [Ctrl+C] | - | "
              "Quick Look [Space] | - | " +
                  tail);

    model->setPastingIsOff(true);
    EXPECT_EQ(menu("secret"), "Copy [Enter] | Copy as Plain Text [Shift+Enter] | - | Quick Look [Space] | - | " + tail);
    EXPECT_EQ(menu("image"),
              "Copy [Enter] | Copy as Plain Text [Shift+Enter] | Copy Text | - | Quick Look [Space] | "
              "Open [Ctrl+O] | Show in Files [Ctrl+R] | - | " +
                  tail);
}

TEST_F(ItemMenuTest, CleanupsSubmenuOnlyWhereTheyChangeTheText) {
    EXPECT_EQ(menu("text").find("More Paste Options"), std::string::npos);
    const ClipItem quoted = history.add(textItem("“Smart”   quotes\nwrapped"));
    const std::string rows = describe(ItemContextMenu::rows(*model, quoted));
    EXPECT_NE(rows.find("More Paste Options { Paste"), std::string::npos) << rows;
    model->setPastingIsOff(true);
    EXPECT_NE(describe(ItemContextMenu::rows(*model, quoted)).find("More Copy Options { Copy"), std::string::npos);
}

TEST_F(ItemMenuTest, KeysFollowTheBoundChordsAndQuickLookGoesWhileMultiSelecting) {
    settings.setShortcut(ReturnShortcut::command, PasteAction::plain);
    settings.setShortcut(ReturnShortcut::shift, PasteAction::original);
    const std::vector<ItemContextMenu::Row> rows = ItemContextMenu::rows(*model, itemNamed("text"));
    EXPECT_EQ(rows[0].keyLabel, "Shift+Enter");
    EXPECT_EQ(rows[0].key, QKeySequence(Qt::SHIFT | Qt::Key_Return));
    EXPECT_EQ(rows[1].keyLabel, "Ctrl+Enter");

    model->modifierClick(idNamed("text"), true, false);
    model->modifierClick(idNamed("link"), true, false);
    ASSERT_TRUE(model->pickedItems().isActive());
    EXPECT_EQ(menu("text").find("Quick Look"), std::string::npos);
}

// The plain paste of the menu does what the plain paste key does; with plain text as the default that is a paste
// with formatting, and the title says so.
TEST_F(ItemMenuTest, PlainRowPastesAsThePlainKeyAndSaysWhatItDoes) {
    struct Case {
        bool plainByDefault;
        bool pastingIsOff;
        std::string title;
    };
    for (const Case& c : std::vector<Case>{{false, false, "Paste as Plain Text"},
                                           {false, true, "Copy as Plain Text"},
                                           {true, false, "Paste with Formatting"},
                                           {true, true, "Copy with Formatting"}}) {
        settings.setPastesPlainTextByDefault(c.plainByDefault);
        model->setPastingIsOff(c.pastingIsOff);
        const ItemContextMenu::Row plain = ItemContextMenu::rows(*model, itemNamed("text"))[1];
        EXPECT_EQ(plain.title.toStdString(), c.title);
        EXPECT_EQ(ItemAccessibilityActions::actions(*model, itemNamed("text"))[1].name.toStdString(), c.title);
    }
    settings.setPastesPlainTextByDefault(true);
    model->setPastingIsOff(false);
    const std::unique_ptr<QMenu> menu = ItemContextMenu::make(*model, itemNamed("text"));
    menu->actions()[1]->trigger();
    time.advance(Seconds(1));
    ASSERT_FALSE(actions.calls.empty());
    EXPECT_EQ(actions.calls.back().name, "paste");
    EXPECT_EQ(actions.calls.back().options.format, TextFormat::plain);
    EXPECT_TRUE(actions.calls.back().options.viaPlainTextKey);
}

TEST_F(ItemMenuTest, MenuEntriesActOnTheClickedItem) {
    const std::unique_ptr<QMenu> menu = ItemContextMenu::make(*model, itemNamed("image"));
    const auto trigger = [&](const QString& title) {
        for (QAction* action : menu->actions())
            if (action->text().section(u'\t', 0, 0) == title) return action->trigger();
        ADD_FAILURE() << "no entry " << title.toStdString();
    };
    trigger("Show in Files");
    trigger("Open");
    trigger("Settings…");
    EXPECT_EQ(actions.names(),
              (std::vector<std::string>{"showInFinder Receipt.png", "open Receipt.png", "openSettings"}));
    trigger("Delete");
    EXPECT_FALSE(history.item(idNamed("image")));
}

// A menu stays open while its item goes: chosen after a delete, its entries find no item and do nothing; Settings
// still opens.
TEST_F(ItemMenuTest, EntriesChosenAfterTheirItemWasDeletedDoNothing) {
    const std::unique_ptr<QMenu> menu = ItemContextMenu::make(*model, itemNamed("link"));
    model->deleteItem(idNamed("link"));
    ASSERT_FALSE(history.item(idNamed("link")));
    for (QAction* action : menu->actions()) action->trigger();
    time.advance(Seconds(1));
    EXPECT_EQ(actions.names(), std::vector<std::string>{"openSettings"});
}

// The clean-ups offered are judged on the text's start, cut at a line break and never inside a character.
TEST_F(ItemMenuTest, CleanupsAreJudgedOnTheStartOfALongText) {
    const std::string line = "“Smart” quotes on a line of its own, wrapped to the next\n";
    std::string text;
    while (text.size() < 4 * ItemContextMenu::cleanupHead) text += line;
    const std::string_view sample = ItemContextMenu::cleanupSample(text);
    EXPECT_LE(sample.size(), ItemContextMenu::cleanupHead);
    EXPECT_EQ(text.substr(sample.size(), 1), "\n");
    const std::string cut = std::string(ItemContextMenu::cleanupHead - 1, 'a') + "“quoted”";
    EXPECT_EQ(ItemContextMenu::cleanupSample(cut).size(), ItemContextMenu::cleanupHead - 1);
    const ClipItem longText = history.add(textItem(text));
    EXPECT_NE(describe(ItemContextMenu::rows(*model, longText)).find("Paste with Straight Quotes"), std::string::npos);

    // A right-click on megabytes never runs the clean-ups over all of it: quotes that come only after the start
    // offer no entry (the paste keys and the preview still act on the whole text).
    std::string plainStart;
    while (plainStart.size() < 640 * ItemContextMenu::cleanupHead) plainStart += "plain words on a line of their own\n";
    const ClipItem quotedLate = history.add(textItem(plainStart + "“quoted” at the very end"));
    EXPECT_EQ(describe(ItemContextMenu::rows(*model, quotedLate)).find("Straight Quotes"), std::string::npos);
}

// An entry may remove the row or the strip's picture whose menu is open (Delete does): the menu is the widget's
// own neither as a child nor by a nested event loop, and acts on its item when the widget is gone.
TEST_F(ItemMenuTest, MenusKeepWorkingAfterTheirRowOrPictureIsGone) {
    MediaStrip strip(*model);
    struct Case {
        std::string item;
        std::function<QWidget*(const ClipItem&)> make;
    };
    const std::vector<Case> cases = {
        {"link", [&](const ClipItem& item) { return new ItemRow(*model, item); }},
        {"image", [&](const ClipItem& item) { return new MediaStripThumbnail(strip, *model, item, nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        QWidget* owner = c.make(itemNamed(c.item));
        owner->resize(72, 72);
        owner->show();
        bool ran = false;
        bool outlived = false;
        // Runs once the menu is open, inside a nested loop if the widget ran one.
        QTimer::singleShot(0, [&] {
            ran = true;
            const QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            delete owner;
            outlived = menu;
            if (!menu) return;
            for (QAction* action : menu->actions())
                if (action->text().startsWith("Delete")) action->trigger();
            menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 16), owner->mapToGlobal(QPoint(20, 16)));
        QApplication::sendEvent(owner, &event);
        ASSERT_TRUE(QTest::qWaitFor([&] { return ran; }));
        EXPECT_TRUE(outlived) << "the menu went with its widget";
        EXPECT_FALSE(history.item(idNamed(c.item)));
    }
}

TEST_F(ItemMenuTest, AccessibilityActionsPerKind) {
    const std::string press = QAccessibleActionInterface::pressAction().toStdString();
    EXPECT_EQ(actionNames("secret"), (std::vector<std::string>{press, "Paste as Plain Text", "Quick Look", "Delete"}));
    EXPECT_EQ(actionNames("link"),
              (std::vector<std::string>{press, "Paste as Plain Text", "Quick Look", "Copy", "Open Link", "Delete"}));
    EXPECT_EQ(actionNames("image"), (std::vector<std::string>{press, "Paste as Plain Text", "Quick Look", "Copy",
                                                              "Open", "Show in Files", "Delete"}));
    model->setPastingIsOff(true);
    EXPECT_EQ(actionNames("secret")[1], "Copy as Plain Text");

    ItemRow row(*model, itemNamed("text"));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&row);
    EXPECT_EQ(accessible->role(), QAccessible::Button);
    EXPECT_EQ(accessible->childCount(), 0);
    EXPECT_EQ(accessible->text(QAccessible::Name), row.look().accessibilityText);
    accessible->actionInterface()->doAction("Delete");
    EXPECT_FALSE(history.item(idNamed("text")));
}

TEST_F(ItemMenuTest, SelectedRowStepsItsFormatAndWraps) {
    const ClipItem color = itemNamed("color");
    model->navigation().select(color.id);
    ItemRow row(*model, color);
    row.set(color, true, std::nullopt);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&row);
    const QStringList names = accessible->actionInterface()->actionNames();
    ASSERT_TRUE(names.contains(QAccessibleActionInterface::increaseAction()));

    const std::vector<PasteFormat>& options = model->itemFormats().offer(color)->formats;
    ASSERT_GE(options.size(), 2u);
    EXPECT_EQ(accessible->text(QAccessible::Value), "Format " + QString::fromStdString(options.front().label));
    accessible->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
    EXPECT_EQ(accessible->text(QAccessible::Value), "Format " + QString::fromStdString(options.back().label));
    accessible->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(accessible->text(QAccessible::Value), "Format " + QString::fromStdString(options.front().label));

    // Unselected rows, items without other formats and multi-selections are not adjustable.
    row.set(color, false, std::nullopt);
    EXPECT_TRUE(accessible->text(QAccessible::Value).isEmpty());
    EXPECT_FALSE(accessible->actionInterface()->actionNames().contains(QAccessibleActionInterface::increaseAction()));
    EXPECT_EQ(FormatAdjustment::value(*model, itemNamed("text"), true), std::nullopt);
    model->modifierClick(color.id, true, false);
    model->modifierClick(idNamed("link"), true, false);
    EXPECT_EQ(FormatAdjustment::value(*model, color, true), std::nullopt);
}

TEST_F(ItemMenuTest, DragLeavesOutSecretsPlaceholdersAndFileGroups) {
    struct Case {
        std::string name;
        bool drags;
    };
    for (const Case& c : std::vector<Case>{{"text", true},
                                           {"code", true},
                                           {"link", true},
                                           {"color", true},
                                           {"image", true},
                                           {"files", false},
                                           {"secret", false},
                                           {"expired", false},
                                           {"notSaved", false}})
        EXPECT_EQ(ItemDrag::canDrag(itemNamed(c.name)), c.drags) << c.name;

    EXPECT_EQ(model->dragProvider().provide(itemNamed("text"))->text(), "Hello world");
    EXPECT_EQ(model->dragProvider().provide(itemNamed("link"))->urls().value(0).toString(), "https://example.com/a");
    EXPECT_TRUE(model->dragProvider().provide(itemNamed("color"))->hasText());
}

}  // namespace
