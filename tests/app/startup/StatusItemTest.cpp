// The tray item and its menu over a history in memory, in virtual time; the commands the windows carry.
#include "tests/app/startup/StartupTesting.h"

#include "app/base/files/TemporaryFiles.h"
#include "app/base/preferences/AppSettings.h"
#include "app/gui/windowing/MainMenu.h"
#include "app/startup/AboutPanel.h"
#include "app/startup/StatusItemController.h"

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QSystemTrayIcon>
#include <QWidget>

using namespace vanto;
using namespace vanto::testing;

namespace {

// A controller over a real history and settings, with virtual time and callbacks that only record.
// Choosing Pause or Resume therefore does not change the history; tests that need a pause set it
// there themselves and then look at the menu or the tool tip.
class StatusItemTest : public ::testing::Test {
protected:
    StatusItemTest() {
        ensureApplication();
        controller.setCallbacks(StatusItemController::Callbacks{
            .open = [this] { commands.push_back("open"); },
            .showAbout = [this] { commands.push_back("about"); },
            .showSettings = [this] { commands.push_back("settings"); },
            .quit = [this] { commands.push_back("quit"); },
            .paste = [this](const ClipItem& item) { pasted.push_back(item.title()); },
            .pause = [this](Date until) { pausedUntil = until; },
            .resume = [this] { commands.push_back("resume"); },
        });
    }

    // Returns the item as the history gives it back, so a test can use its ID later. The key comes
    // from the text, so different texts make different items.
    ClipItem add(const std::string& text) {
        return history.add(ClipItem{.content = ClipContent::text(RichText{.plain = text}),
                                    .contentKey = "text:" + text,
                                    .copiedAt = time.now()});
    }
    // Opens the menu: it is built afresh.
    std::vector<QString> openMenu() {
        // Qt sends this signal just before a menu shows, so the rows can be read without putting
        // the menu on a screen. Separators come back as empty texts.
        emit controller.menu().aboutToShow();
        std::vector<QString> texts;
        for (QAction* action : controller.menu().actions()) texts.push_back(action->text());
        return texts;
    }
    // Needs the full text of the row, with the tab and the shortcut or a doubled ampersand where
    // it has them. The result is null when no row matches.
    QAction* action(const QString& text) {
        for (QAction* action : controller.menu().actions())
            if (action->text() == text) return action;
        return nullptr;
    }
    // A missing tray icon gives a text of its own, so the comparison fails with a readable message
    // instead of following a null pointer.
    QString toolTip() const { return controller.trayIcon() ? controller.trayIcon()->toolTip() : "<no item>"; }

    // The order of these members matters: each is built from ones above it, and they are destroyed
    // in reverse, so the controller goes before the history, the settings and the time it was
    // given.
    QTemporaryDir folder;
    ManualTime time;
    FakeDefaults defaults;
    AppSettings settings{defaults};
    TemporaryFiles temporaryFiles{time, folder.filePath("temporary").toStdString()};
    // The same virtual time serves as both time arguments here and in the controller, so one
    // advance moves them together.
    ClipHistory history{time, time, temporaryFiles};
    FakeKeyboardLayout keyboardLayout;
    StatusItemController controller{history, settings, keyboardLayout, time, time};
    std::vector<std::string> commands;
    std::vector<std::string> pasted;
    std::optional<Date> pausedUntil;
};

TEST_F(StatusItemTest, TheMenuListsTheLatestItemsAndOffersThePause) {
    add("first");
    add("second");
    add("third");
    add("salt & pepper");
    // Four items were added and the newest three are listed, so "first" is missing. In Qt's menus
    // a tab separates the shortcut from the text, and a single ampersand would mark a mnemonic, so
    // the one in the title is doubled.
    EXPECT_EQ(openMenu(), (std::vector<QString>{"About Vanto", "", "Open Vanto\tShift+Super+V", "Pause Capture", "",
                                                "Recent", "salt && pepper", "third", "second", "", "Settings…\tCtrl+,",
                                                "", "Quit Vanto\tCtrl+Q"}));
    EXPECT_EQ(action("salt && pepper")->toolTip(), "Paste");
    // The header is a label and cannot be chosen.
    EXPECT_FALSE(action("Recent")->isEnabled());

    QMenu* choices = action("Pause Capture")->menu();
    ASSERT_NE(choices, nullptr);
    std::vector<QString> titles;
    for (QAction* choice : choices->actions()) titles.push_back(choice->text());
    EXPECT_EQ(titles, (std::vector<QString>{"For 15 Minutes", "For 1 Hour", "Until Tomorrow"}));
    // The callback receives the moment the pause ends, not its length. Virtual time does not move
    // between the trigger and the check, so the two match exactly.
    choices->actions()[0]->trigger();
    EXPECT_EQ(pausedUntil, time.now() + 900.0);

    for (const QString text : {"About Vanto", "Open Vanto\tShift+Super+V", "Settings…\tCtrl+,", "Quit Vanto\tCtrl+Q"})
        action(text)->trigger();
    EXPECT_EQ(commands, (std::vector<std::string>{"about", "open", "settings", "quit"}));
}

// Where Vanto holds no hot key of its own (a Wayland session), "Open Vanto" names none.
TEST_F(StatusItemTest, OpenNamesTheHotKeyOnlyWhereVantoHoldsIt) {
    controller.setShowsHotKey(false);
    // Only the global hot key disappears; the shortcuts of Settings and Quit stay. The history is
    // empty, so there is no Recent section either.
    EXPECT_EQ(openMenu(), (std::vector<QString>{"About Vanto", "", "Open Vanto", "Pause Capture", "",
                                                "Settings…\tCtrl+,", "", "Quit Vanto\tCtrl+Q"}));
}

TEST_F(StatusItemTest, WhilePausedTheMenuShowsTheLineAndResume) {
    // Set on the history directly, because the fixture's callbacks would only record it. The 120
    // seconds read as 2:00.
    history.setPausedUntil(time.now() + 120.0);
    EXPECT_EQ(openMenu(),
              (std::vector<QString>{"About Vanto", "", "Paused · resumes in 2:00", "Open Vanto\tShift+Super+V",
                                    "Resume Capture", "", "Settings…\tCtrl+,", "", "Quit Vanto\tCtrl+Q"}));
    action("Resume Capture")->trigger();
    EXPECT_EQ(commands, std::vector<std::string>{"resume"});
}

TEST_F(StatusItemTest, WhileCopiesAreNotSavedTheMenuAndTheToolTipSaySo) {
    // Brings the tray icon up first. The tool tips below then have to follow the changes of the
    // history without another call.
    controller.update();
    history.setStoreWait(ClipHistory::StoreWait::keyring);
    history.setPausedUntil(time.now() + 120.0);
    EXPECT_EQ(toolTip(), "Vanto, paused\nHistory isn’t being saved");
    // The line about saving comes before the paused line, so it takes index 2 and the countdown
    // moves to 3.
    EXPECT_EQ(openMenu(), (std::vector<QString>{"About Vanto", "", "History isn’t being saved",
                                                "Paused · resumes in 2:00", "Open Vanto\tShift+Super+V",
                                                "Resume Capture", "", "Settings…\tCtrl+,", "", "Quit Vanto\tCtrl+Q"}));
    EXPECT_FALSE(action("History isn’t being saved")->isEnabled());

    // Another program holds the history file locked: the line says why.
    history.setStoreWait(ClipHistory::StoreWait::fileLocked);
    EXPECT_EQ(toolTip(), "Vanto, paused\nHistory isn’t being saved: file in use");
    EXPECT_EQ(openMenu()[2], "History isn’t being saved: file in use");

    // Once the wait is over its line goes from both places, and the countdown is back at index 2.
    // The pause itself is untouched.
    history.setStoreWait(ClipHistory::StoreWait::none);
    EXPECT_EQ(toolTip(), "Vanto, paused");
    EXPECT_EQ(openMenu()[2], "Paused · resumes in 2:00");
}

TEST_F(StatusItemTest, AListedItemIsPastedOnlyWhileItIsStillThereAndUsable) {
    const ClipItem kept = add("kept");
    const ClipItem removed = add("removed");
    // Added last, so it is the newest and becomes the first recent row. It runs out after 90
    // seconds.
    history.add(ClipItem{.content = ClipContent::secret(Secret{.maskedLabel = "••••••••", .value = "hunter22"}),
                         .contentKey = "secret:1",
                         .copiedAt = time.now(),
                         .expiresAt = time.now() + 90.0});
    const std::vector<QString> listed = openMenu();
    // Six rows come before the first item: About, separator, Open, Pause, separator and the Recent
    // header.
    QAction* secretRow = controller.menu().actions()[6];
    QAction* removedRow = action("removed");
    QAction* keptRow = action("kept");
    ASSERT_TRUE(secretRow && removedRow && keptRow);

    // The history changes after the menu was filled, as it can while a menu is open. The row is
    // still there to be chosen but must not paste.
    history.remove(removed.id);
    removedRow->trigger();
    // The protected value ran out, though maintenance has not wiped it yet.
    time.setWallClock(time.now() + 91.0);
    secretRow->trigger();
    EXPECT_TRUE(pasted.empty());
    // Puts the clock back to where it began, so the secret has not run out any more. The next
    // trigger then tests that a removed item is refused, not one that is too old.
    time.setWallClock(time.now() - 91.0);
    history.removeSecrets();
    secretRow->trigger();
    EXPECT_TRUE(pasted.empty());

    // The row whose item is still there does paste, so the empty list above is not due to rows
    // that do nothing at all.
    keptRow->trigger();
    EXPECT_EQ(pasted, std::vector<std::string>{"kept"});
}

TEST_F(StatusItemTest, TheIconShowsThePauseAndReturnsWhenItEnds) {
    controller.update();
    ASSERT_NE(controller.trayIcon(), nullptr);
    EXPECT_EQ(toolTip(), "Vanto");
    history.setPausedUntil(time.now() + 900.0);
    EXPECT_EQ(toolTip(), "Vanto, paused");
    // At the exact end the tool tip still shows the pause; half a second later it is gone, with no
    // call to update.
    time.advance(Seconds(900.0));
    EXPECT_EQ(toolTip(), "Vanto, paused");
    time.advance(Seconds(0.5));
    EXPECT_EQ(toolTip(), "Vanto");

    // The pause is set before the icon is hidden, so the icon that comes back has to take its
    // state from the history.
    history.setPausedUntil(time.now() + 60.0);
    settings.setShowsMenuBarItem(false);
    controller.update();
    EXPECT_EQ(controller.trayIcon(), nullptr);
    settings.setShowsMenuBarItem(true);
    controller.update();
    EXPECT_EQ(toolTip(), "Vanto, paused");
}

TEST(MainMenu, WindowsCarryTheCommandsWithTheirKeys) {
    ensureApplication();
    std::vector<std::string> commands;
    const MainMenu mainMenu(MainMenu::Commands{.showAbout = [&] { commands.push_back("about"); },
                                               .showSettings = [&] { commands.push_back("settings"); },
                                               .quit = [&] { commands.push_back("quit"); }});
    QWidget window;
    // The window must be visible first, or the check at the end could not tell that Close had
    // closed it.
    window.show();
    const QList<QAction*> actions = mainMenu.install(&window);
    std::vector<std::pair<QString, QString>> shown;
    for (QAction* action : actions) shown.emplace_back(action->text(), action->shortcut().toString());
    EXPECT_EQ(shown, (std::vector<std::pair<QString, QString>>{
                         {"About Vanto", ""}, {"Settings…", "Ctrl+,"}, {"Close", "Ctrl+W"}, {"Quit Vanto", "Ctrl+Q"}}));
    // The window holds the very actions that install returned, in the same order; this is what
    // makes their shortcuts work in it.
    EXPECT_EQ(window.actions(), actions);
    // All four are triggered but only three are recorded: Close has no callback and acts on the
    // window itself.
    for (QAction* action : actions) action->trigger();
    EXPECT_EQ(commands, (std::vector<std::string>{"about", "settings", "quit"}));
    EXPECT_FALSE(window.isVisible());
}

TEST(AboutPanel, ShowsTheIconVersionAndCreditsInOneWindowThatCarriesTheCommands) {
    ensureApplication();
    // Empty commands are enough, as no action is triggered here.
    const MainMenu mainMenu(MainMenu::Commands{});
    QWidget* panel = AboutPanel::show(mainMenu);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->windowTitle(), "About Vanto");
    std::vector<QString> texts;
    QImage icon;
    for (const QLabel* label : panel->findChildren<QLabel*>()) {
        // Labels that show text have a null pixmap, so this finds the icon wherever it stands
        // among the labels.
        if (!label->pixmap().isNull()) icon = label->pixmap().toImage();
        texts.push_back(label->text());
    }
    // The first, empty text belongs to the label with the icon.
    EXPECT_EQ(texts, (std::vector<QString>{
                         "", "Vanto", "Version " VANTO_VERSION " (1)",
                         "Everything you copy, one shortcut away. History is encrypted and stays on this computer."}));
    // The application's own icon, in colour, not the tray's grey glyph.
    ASSERT_FALSE(icon.isNull());
    EXPECT_GE(icon.width(), 64);
    // A point 15 percent in from the left and the top, in whole pixels: for an icon 64 wide that
    // is 64 * 15 / 100 = 9.
    const QColor face = icon.pixelColor(icon.width() * 15 / 100, icon.height() * 15 / 100);
    EXPECT_EQ(face.alpha(), 255);
    // A grey has a saturation of 0 on Qt's scale up to 255, so a grey glyph would fail here.
    EXPECT_GT(face.saturation(), 100);
    // About, Settings, Close and Quit, the same four that the main menu gives to other windows.
    EXPECT_EQ(panel->actions().size(), 4);
    // Showing the panel again while it is open returns the same window instead of making a second
    // one.
    EXPECT_EQ(AboutPanel::show(mainMenu), panel);
    panel->close();
}

}  // namespace
