// The History pane: its menu and alerts, and clearing and purging a history kept in a real store file.
#include "app/base/preferences/AppSettings.h"
#include "app/gui/settings/HistorySettings.h"
#include "app/gui/settings/StorageBar.h"
#include "tests/app/base/history/HistoryTesting.h"
#include "tests/app/gui/settings/SettingsTesting.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace vanto;
using namespace vanto::testing;

namespace {

using Category = StorageBreakdown::Category;
using Entry = HistorySettings::ClearMenuEntry;

// Seconds in a day. The tests subtract multiples of it from time.now(), so an item five days old
// is stamped time.now() - 5 * 86400.
constexpr double day = 86400;

// Flattens the entries to one list of strings with a dash for a divider, so a single comparison
// checks the titles, their order and where the divider stands.
std::vector<QString> titles(const std::vector<Entry>& entries) {
    std::vector<QString> result;
    for (const Entry& entry : entries) result.push_back(entry.kind == Entry::Kind::divider ? "—" : entry.title);
    return result;
}

// Matches the whole button text. Null means no button has that title, or the match is not a push
// button, so a caller has to check the result before using it.
QPushButton* buttonTitled(QMessageBox& alert, const QString& title) {
    for (QAbstractButton* button : alert.buttons())
        if (button->text() == title) return qobject_cast<QPushButton*>(button);
    return nullptr;
}

TEST(HistorySettingsRules, RetentionLabels) {
    EXPECT_EQ(HistorySettings::retentionLabel(1), "1 day");
    EXPECT_EQ(HistorySettings::retentionLabel(3), "3 days");
    EXPECT_EQ(HistorySettings::retentionLabel(10), "10 days");
}

TEST(HistorySettingsRules, TheClearMenuOffersMediaKindsInTheBreakdownsOrder) {
    // Text, links and colours never earn an entry of their own: with only those stored, the menu
    // is as short as for an empty history and has no divider. Sizes are decimal, so 30'000'000
    // bytes read as 30 MB and 1234 as 1 KB.
    struct Case {
        const char* name;
        StorageBreakdown storage;
        std::vector<QString> expected;
    };
    const Case cases[] = {
        {"empty", {}, {"All History…"}},
        {"no media",
         breakdown({{Category::text, 5000}, {Category::links, 300}, {Category::colors, 20}}),
         {"All History…"}},
        {"videos before images",
         breakdown({{Category::videos, 30'000'000}, {Category::text, 9'000'000}, {Category::images, 2'000'000}}),
         {"All History…", "—", "Videos (30 MB)…", "Images (2 MB)…"}},
        {"files", breakdown({{Category::files, 1234}}), {"All History…", "—", "Files (1 KB)…"}},
    };
    for (const Case& test : cases)
        EXPECT_EQ(titles(HistorySettings::clearMenuEntries(test.storage)), test.expected) << test.name;

    // An entry also carries the segment it was made from. Its kind and byte count are what
    // clearConfirmation needs to word the question.
    const std::vector<Entry> entries = HistorySettings::clearMenuEntries(breakdown({{Category::images, 2'000'000}}));
    EXPECT_EQ(entries.back().segment, (StorageBreakdown::Segment{Category::images, 2'000'000}));
}

TEST(HistorySettingsRules, EachClearableKindHasItsOwnQuestion) {
    using Confirmation = HistorySettings::Confirmation;
    // One text serves all three kinds. Only the byte count varies in it, and 2'000'000 bytes read
    // as 2 MB.
    const QString frees = "This frees 2 MB on this computer. Files on disk aren’t touched. You can’t undo this.";
    EXPECT_EQ(HistorySettings::clearConfirmation({Category::files, 2'000'000}),
              (Confirmation{"Remove all files from Vanto?", frees, "Remove Files"}));
    EXPECT_EQ(HistorySettings::clearConfirmation({Category::videos, 2'000'000}),
              (Confirmation{"Remove all videos from Vanto?", frees, "Remove Videos"}));
    EXPECT_EQ(HistorySettings::clearConfirmation({Category::images, 2'000'000}),
              (Confirmation{"Remove all images from Vanto?", frees, "Remove Images"}));
    // Text can't be cleared by itself, so there is no question for it. This agrees with the menu,
    // which offers no text entry.
    EXPECT_EQ(HistorySettings::clearConfirmation({Category::text, 2'000'000}), std::nullopt);
    EXPECT_EQ(HistorySettings::clearAllConfirmation(),
              (Confirmation{"Clear Vanto history?",
                            "Everything in Vanto’s history is removed from this computer. You can’t undo this.",
                            "Clear History"}));
}

// Runs the pane on a real history. The application has to exist before any widget is made, and the
// history before the pane, which is built with a reference to it; each test therefore makes its
// pane itself, after filling the history.
class HistoryPaneTest : public HistoryTest {
protected:
    HistoryPaneTest() {
        ensureApplication();
        makeHistory(true);
    }
    ~HistoryPaneTest() override {
        // Alerts a test left open would stay as top-level windows and could be taken for the next
        // test's active modal widget. The loop walks a list returned by value, so deleting windows
        // doesn't disturb it.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox*>(window)) delete window;
        // The pane goes while the settings and the history it was built with still exist.
        pane.reset();
    }

    // Empty bytes mean an item without a blob, as for text. The item is only sure to be in the
    // store after settle().
    void add(ClipItem item, const std::string& bytes = {}) {
        history->add(std::move(item), bytes.empty() ? nullptr : blobOf(bytes));
    }
    // Saves what was added and brings the breakdown up to date.
    void store() {
        // The first settle lets the pending saves finish, so that enforceLimits() counts rows
        // already stored. The second waits for the outcome of that count.
        settle();
        history->enforceLimits();
        settle();
    }
    HistorySettings& makePane() {
        pane = std::make_unique<HistorySettings>(settings, *history);
        return *pane;
    }
    // The first entry that starts with the text.
    QAction* menuAction(const QString& start) {
        // Looks the action up anew at each call, because the menu changes with the breakdown and a
        // pointer kept from before may be stale. Null is a valid answer: a test uses it to show
        // that an entry is gone.
        for (QAction* action : pane->clearMenu()->actions())
            if (action->text().startsWith(start)) return action;
        return nullptr;
    }
    // Reads the store, while listedTitles() reads the history's own list. The two can differ until
    // settle() has run, so the tests check both. Both are sorted, so the order of items plays no
    // part in a comparison.
    std::vector<std::string> storedTitles() {
        std::vector<std::string> result;
        for (const ClipItem& item : storedItems()) result.push_back(item.title());
        std::sort(result.begin(), result.end());
        return result;
    }
    std::vector<std::string> listedTitles() const {
        std::vector<std::string> result;
        for (const ClipItem& item : history->items()) result.push_back(item.title());
        std::sort(result.begin(), result.end());
        return result;
    }

    // Declared before the pane, which refers to it: members are destroyed in reverse order, so the
    // settings outlive the pane.
    AppSettings settings{defaults};
    std::unique_ptr<HistorySettings> pane;
};

TEST_F(HistoryPaneTest, ClearingImagesRemovesExactlyTheirRowsAfterTheDestructiveButton) {
    // Two texts surround two pictures in time, so a removal that went by position or age instead
    // of by kind would show in the remaining titles.
    add(textItem("note", time.now()));
    add(imageItem("photo", time.now() - 10), std::string(3000, 'p'));
    add(imageItem("screenshot", time.now() - 20), std::string(2000, 's'));
    add(textItem("link text", time.now() - 30));
    store();
    makePane();
    // The stored size: the pictures and their sealed records.
    ASSERT_NE(menuAction("Images ("), nullptr) << "the menu follows the stored breakdown";
    // The expected size comes from the history instead of being written as 5 KB, since the stored
    // total is more than the 3000 + 2000 picture bytes.
    EXPECT_EQ(menuAction("Images (")->text(),
              "Images (" + StorageBar::size(history->storage().segments.front().bytes) + ")…");
    EXPECT_EQ(pane->storageBar()->storage(), history->storage());

    // Return answers Cancel: nothing goes.
    menuAction("Images (")->trigger();
    // Triggering the action returns while the alert is still open, so the test can find it as the
    // active modal widget and answer it.
    auto* alert = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(alert, nullptr);
    QTest::keyClick(alert, Qt::Key_Return);
    // Without this wait the count below could be taken before a wrongly started removal had
    // reached the store.
    settle();
    EXPECT_EQ(storedTitles().size(), 4u);

    menuAction("Images (")->trigger();
    alert = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(alert, nullptr);
    QPushButton* remove = buttonTitled(*alert, "Remove Images");
    ASSERT_NE(remove, nullptr);
    remove->click();
    settle();
    EXPECT_EQ(listedTitles(), (std::vector<std::string>{"link text", "note"}));
    EXPECT_EQ(storedTitles(), (std::vector<std::string>{"link text", "note"}));
    EXPECT_EQ(menuAction("Images ("), nullptr) << "the breakdown changed and the menu with it";
    // Only "All History…" is left. The two remaining texts earn no entry, and the divider goes
    // with the last media kind.
    EXPECT_EQ(pane->clearMenu()->actions().size(), 1);
}

TEST_F(HistoryPaneTest, AClearAlertAsksWithCancelAsTheDefault) {
    add(textItem("note", time.now()));
    store();
    makePane();

    // With no active window the alert holds the whole application.
    QMessageBox* alert = pane->confirmClear();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(alert->parentWidget(), nullptr);
    EXPECT_EQ(alert->icon(), QMessageBox::Warning);
    EXPECT_EQ(alert->text(), "Clear Vanto history?");
    QPushButton* destructive = buttonTitled(*alert, "Clear History");
    QPushButton* cancel = buttonTitled(*alert, "Cancel");
    ASSERT_TRUE(destructive && cancel);
    EXPECT_EQ(alert->buttonRole(destructive), QMessageBox::DestructiveRole);
    EXPECT_FALSE(destructive->isDefault());
    // In a dialog, a button with autoDefault becomes the default as soon as it has focus. With it
    // off, Return goes to Cancel even when the focus is on the destructive button.
    EXPECT_FALSE(destructive->autoDefault());
    EXPECT_EQ(alert->defaultButton(), cancel);
    EXPECT_EQ(alert->escapeButton(), cancel);
    // Return on the destructive button itself still cancels.
    destructive->setFocus();
    QTest::keyClick(destructive, Qt::Key_Return);
    settle();
    EXPECT_EQ(history->items().size(), 1u);
    EXPECT_FALSE(alert->isVisible());

    // With the settings window active it is modal to that window.
    QWidget window;
    // The window has to be active before confirmClear() runs, since the alert takes its parent and
    // modality from the active window at that moment. Activation is up to the window system, hence
    // the wait below.
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    alert = pane->confirmClear();
    EXPECT_EQ(alert->windowModality(), Qt::WindowModal);
    EXPECT_EQ(alert->parentWidget(), &window);
    buttonTitled(*alert, "Clear History")->click();
    settle();
    EXPECT_TRUE(history->items().empty());
    EXPECT_TRUE(storedItems().empty());
}

TEST_F(HistoryPaneTest, AShorterRetentionPurgesAtOnce) {
    // All three ages lie within the initial 10 days, so store() keeps every item. With 3 days only
    // the one half a day old may stay.
    add(textItem("today", time.now() - 0.5 * day));
    add(textItem("five days ago", time.now() - 5 * day));
    add(textItem("nine days ago", time.now() - 9 * day));
    store();
    makePane();
    QComboBox* picker = pane->retentionPicker();
    ASSERT_EQ(picker->count(), 4);
    EXPECT_EQ(picker->currentText(), "10 days");

    // Emits the signal of a user's choice directly; changing the index from code would not emit
    // activated. findData(3) looks for the entry whose value is 3 days, not for the third entry.
    picker->activated(picker->findData(3));
    EXPECT_EQ(settings.retentionDays(), 3);
    // Checked before settle() on purpose: the list is purged within the call, while the store is
    // only checked after the wait.
    EXPECT_EQ(listedTitles(), (std::vector<std::string>{"today"}));
    settle();
    EXPECT_EQ(storedTitles(), (std::vector<std::string>{"today"}));

    // Choosing the value already set purges nothing.
    add(textItem("old again", time.now() - 5 * day));
    // The item is 5 days old and the limit is 3, yet it stays next to "today". Only a changed
    // value purges, and adding an old item doesn't do so by itself.
    picker->activated(picker->findData(3));
    EXPECT_EQ(history->items().size(), 2u);
}

TEST_F(HistoryPaneTest, ShowsTheSizeOfTextCopiedAMomentAgo) {
    // Saved, but not yet counted: text brings no bytes that make the history count them.
    add(textItem("copied a moment ago", time.now()));
    settle();
    makePane();
    // Showing the pane is what brings the count up to date here; enforceLimits() is not called in
    // this test.
    pane->show();
    settle();
    ASSERT_EQ(pane->storageBar()->storage().segments.size(), 1u);
    EXPECT_EQ(pane->storageBar()->storage().segments.front().category, Category::text);
    EXPECT_GT(pane->storageBar()->storage().totalBytes(), 0);

    // Counted again at each copy while the pane shows.
    const std::int64_t before = pane->storageBar()->storage().totalBytes();
    add(textItem(std::string(5000, 'x'), time.now()));
    settle();
    // The new text has 5000 characters. The margin of 4000 proves that it was counted without
    // fixing the exact size of its stored form.
    EXPECT_GT(pane->storageBar()->storage().totalBytes(), before + 4000);
}

TEST_F(HistoryPaneTest, TheLockSwitchWritesItsSettingAndFollowsIt) {
    makePane();
    EXPECT_FALSE(pane->lockSwitch()->isChecked());
    pane->lockSwitch()->click();
    EXPECT_TRUE(settings.clearsHistoryOnLock());
    // The other direction: a change made in the settings, not by a click, has to reach the switch.
    settings.setClearsHistoryOnLock(false);
    EXPECT_FALSE(pane->lockSwitch()->isChecked());
    // The history was never added to, so its version is still 0. Any clearing set off by the
    // switch would have raised it.
    EXPECT_EQ(history->version(), 0) << "nothing is cleared before a lock";
}

}  // namespace
