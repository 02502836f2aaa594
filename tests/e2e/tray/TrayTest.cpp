// The tray item in a real tray host: trayer runs on the test display before vanto, the item's menu opens with a
// click from xdotool, and what the menu shows is read off the screen with the application's own text recognition.
// (A screen reader would not see it: Qt leaves popup menus out of the application's accessible tree.)
#include "platform/linux/TesseractTextRecognizer.h"
#include "tests/e2e/support/VantoSession.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>

#include <csignal>

using namespace vanto;
using namespace vanto::testing;

namespace {

struct Window {
    QString id;
    int width = 0;
    int height = 0;
};

std::vector<Window> visibleVantoWindows() {
    std::vector<Window> windows;
    const CommandResult found = run("xdotool", {"search", "--onlyvisible", "--classname", "vanto"});
    for (const QString& id : found.out.split('\n', Qt::SkipEmptyParts)) {
        const QString geometry = run("xdotool", {"getwindowgeometry", "--shell", id}).out;
        const auto number = [&](const char* name) {
            return QRegularExpression(QStringLiteral("%1=(\\d+)").arg(name)).match(geometry).captured(1).toInt();
        };
        windows.push_back({id, number("WIDTH"), number("HEIGHT")});
    }
    return windows;
}

// The window of vanto's tray icon, once the host has docked it: its one small window.
QString trayIconWindow() {
    for (const Window& window : visibleVantoWindows())
        if (window.width < 64 && window.height < 64) return window.id;
    return {};
}

int openMenus() {
    int count = 0;
    for (const Window& window : visibleVantoWindows()) count += window.width >= 64 && window.height >= 64;
    return count;
}

// The text that every open menu of vanto shows (greyed-out rows aside: the recognition drops faint text). The menus
// as last read are kept in the build's screenshots folder for a person to look at.
QString menuTexts() {
    TesseractTextRecognizer recognizer;
    QString texts;
    int menu = 0;
    for (const Window& window : visibleVantoWindows()) {
        if (window.width < 64 || window.height < 64) continue;
        const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(window.id.toULongLong());
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        shot.save(&buffer, "PNG");
        QDir().mkpath(QStringLiteral(VANTO_SCREENSHOTS));
        shot.save(QStringLiteral(VANTO_SCREENSHOTS "/tray-menu-%1.png").arg(++menu));
        texts +=
            QString::fromStdString(recognizer.recognizeText(Bytes(png.begin(), png.end())).value_or(std::string())) +
            '\n';
    }
    return texts;
}

TEST(Tray, TheMenuOpenedOnTheIconListsRecentItemsAndPauseChoices) {
    static int argc = 1;
    static char name[] = "test_e2e_tray";
    static char* argv[] = {name, nullptr};
    QGuiApplication application(argc, argv);

    QProcess trayer;
    trayer.start("trayer", {"--edge", "top", "--align", "right", "--widthtype", "request", "--height", "32",
                            "--SetDockType", "false", "--tint", "0x303030", "--transparent", "true", "--alpha", "0"});
    ASSERT_TRUE(trayer.waitForStarted());
    ASSERT_TRUE(waitUntil([] { return run("xdotool", {"search", "--class", "trayer"}).status == 0; }));

    // Only the tray's windows: no first-run window.
    writeDefaults(R"({"onboarded": {"type": "bool", "value": true}})");
    VantoProcess vanto;
    ASSERT_TRUE(vanto.waitUntilWatching()) << vanto.log().toStdString();
    copy("Older words");
    ASSERT_TRUE(waitUntil([] { return stores("Older words"); }));
    copy("Latest words");
    ASSERT_TRUE(waitUntil([] { return stores("Latest words"); }));

    QString icon;
    ASSERT_TRUE(waitUntil([&] { return !(icon = trayIconWindow()).isEmpty(); })) << "no tray icon was docked";
    ASSERT_EQ(run("xdotool", {"mousemove", "--window", icon, "8", "8", "click", "1"}).status, 0);
    ASSERT_TRUE(waitUntil([] { return openMenus() == 1; })) << "the menu did not open";
    QString shown;
    ASSERT_TRUE(waitUntil([&] { return (shown = menuTexts()).contains("Open Vanto"); })) << shown.toStdString();
    for (const char* expected :
         {"About Vanto", "Shift+Super+V", "Pause Capture", "Latest words", "Older words", "Settings", "Quit Vanto"})
        EXPECT_TRUE(shown.contains(expected)) << expected << " is not in:\n" << shown.toStdString();
    EXPECT_LT(shown.indexOf("Latest words"), shown.indexOf("Older words"));

    // About, Open, Pause Capture, and into its submenu.
    ASSERT_EQ(run("xdotool", {"key", "Down", "Down", "Down", "Right"}).status, 0);
    ASSERT_TRUE(waitUntil([] { return openMenus() == 2; })) << "the pause choices did not open";
    ASSERT_TRUE(waitUntil([&] { return (shown = menuTexts()).contains("Until Tomorrow"); })) << shown.toStdString();
    EXPECT_TRUE(shown.contains("For 15 Minutes")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("For 1 Hour")) << shown.toStdString();

    run("xdotool", {"key", "Escape", "Escape"});
    EXPECT_EQ(vanto.stop(SIGTERM), 0);
    trayer.terminate();
    trayer.waitForFinished();
}

}  // namespace
