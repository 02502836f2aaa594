#include "tests/platform/linux/X11Testing.h"

#include "platform/linux/DesktopEntries.h"
#include "platform/linux/X11Workspace.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <cstring>
#include <memory>

using namespace vanto;
using namespace vanto::testing;

namespace {

// Another X client whose windows name (or do not name) their application.
class OtherClient {
public:
    OtherClient() : m_connection(xcb_connect(nullptr, nullptr)) {
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }
    ~OtherClient() { xcb_disconnect(m_connection); }

    xcb_window_t window(bool mapped = false) {
        const xcb_window_t window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, m_root, 0, 0, 40, 30, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        if (mapped) xcb_map_window(m_connection, window);
        sync();
        return window;
    }
    void setText(xcb_window_t window, const char* property, const char* type, std::string_view value) {
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, atom(property), atom(type), 8,
                            static_cast<std::uint32_t>(value.size()), value.data());
        sync();
    }
    void setNumber(xcb_window_t window, const char* property, xcb_atom_t type, std::uint32_t value) {
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, atom(property), type, 32, 1, &value);
        sync();
    }
    // Asks the window manager to activate the window, as a pager would.
    void activate(xcb_window_t window) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = atom("_NET_ACTIVE_WINDOW");
        message.data.data32[0] = 2;
        xcb_send_event(m_connection, false, m_root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(m_connection);
    }

private:
    // A round trip: the server has carried out everything sent before, so the workspace's own connection sees it.
    void sync() { std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr)); }

    xcb_atom_t atom(const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, false, std::uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return value;
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_root;
};

class X11WorkspaceTest : public ::testing::Test {
protected:
    X11WorkspaceTest() {
        ensureX11Application();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !entries.isScanning(); }));
    }

    void writeEntry(const QString& name, const QByteArray& keys) {
        QFile file(folder.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write("[Desktop Entry]\nType=Application\nExec=true\n" + keys);
    }

    QTemporaryDir folder;
    // Installed before the folder is scanned.
    const bool entriesWritten = [this] {
        writeEntry("org.example.Editor.desktop", "Name=Example Editor\nStartupWMClass=ExampleEditor\n");
        writeEntry("org.example.Gtk.desktop", "Name=Gtk Example\n");
        writeEntry("lxterminal.desktop", "Name=LXTerminal\n");
        return true;
    }();
    DesktopEntries entries{{folder.path()}};
    X11Workspace workspace{entries};
    OtherClient client;
};

TEST_F(X11WorkspaceTest, WindowsNameTheirApplication) {
    struct Row {
        const char* name;
        std::vector<std::pair<const char*, std::string_view>> properties;
        std::optional<RunningApplication> application;
    };
    using namespace std::string_view_literals;
    const Row rows[] = {
        {"a class matched to an installed entry",
         {{"WM_CLASS", "exampleeditor\0ExampleEditor\0"sv}},
         RunningApplication{"org.example.Editor", "Example Editor"}},
        {"a class nothing matches", {{"WM_CLASS", "foo\0Foo\0"sv}}, RunningApplication{"Foo", "Foo"}},
        {"a class that is an entry's id in another case",
         {{"WM_CLASS", "lxterminal\0Lxterminal\0"sv}},
         RunningApplication{"lxterminal", "LXTerminal"}},
        {"a GTK application id before the class",
         {{"_GTK_APPLICATION_ID", "org.example.Gtk"sv}, {"WM_CLASS", "gtk\0GtkApp\0"sv}},
         RunningApplication{"org.example.Gtk", "Gtk Example"}},
        {"a KDE desktop file name",
         {{"_KDE_NET_WM_DESKTOP_FILE", "org.example.Kde.desktop"sv}, {"WM_CLASS", "k\0Kde\0"sv}},
         RunningApplication{"org.example.Kde", "Kde"}},
        {"nothing", {}, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const xcb_window_t window = client.window();
        for (const auto& [property, value] : row.properties)
            client.setText(window, property, std::string_view(property) == "WM_CLASS" ? "STRING" : "UTF8_STRING",
                           value);
        EXPECT_EQ(workspace.applicationOwning(window), row.application);
    }
}

// LXTerminal's window class is "Lxterminal" and its entry lxterminal.desktop, without StartupWMClass: the installed
// entry names it, its icon and its category.
TEST_F(X11WorkspaceTest, ARealTerminalIsKnownByItsInstalledEntry) {
    DesktopEntries installed;
    X11Workspace system{installed};
    ASSERT_TRUE(QTest::qWaitFor([&] { return !installed.isScanning(); }));
    ASSERT_TRUE(installed.find("lxterminal")) << "scripts/bootstrap installs LXTerminal";
    QProcess terminal;
    terminal.start("lxterminal", {"--no-remote", "-e", "sleep", "60"});
    ASSERT_TRUE(terminal.waitForStarted());
    std::optional<RunningApplication> application;
    EXPECT_TRUE(
        waitFor([&] { return (application = system.applicationOfProcess(terminal.processId())).has_value(); }, 20000));
    terminal.kill();
    terminal.waitForFinished();
    ASSERT_TRUE(application);
    EXPECT_EQ(application->bundleID, "lxterminal");
    EXPECT_EQ(application->name, installed.find("lxterminal")->name);
    EXPECT_TRUE(application->isTerminalEmulator);
}

TEST_F(X11WorkspaceTest, HelperWindowsLeadToTheirApplication) {
    // A clipboard owner's helper window names its client leader…
    const xcb_window_t leader = client.window();
    client.setText(leader, "WM_CLASS", "STRING", std::string_view("lead\0Leader\0", 12));
    const xcb_window_t helper = client.window();
    client.setNumber(helper, "WM_CLIENT_LEADER", XCB_ATOM_WINDOW, leader);
    EXPECT_EQ(workspace.applicationOwning(helper), (RunningApplication{"Leader", "Leader"}));

    // …or only its process, whose managed window names the application.
    const xcb_window_t managed = client.window(true);
    client.setNumber(managed, "_NET_WM_PID", XCB_ATOM_CARDINAL, 424242);
    client.setText(managed, "WM_CLASS", "STRING", std::string_view("proc\0ProcessApp\0", 16));
    const xcb_window_t byProcess = client.window();
    client.setNumber(byProcess, "_NET_WM_PID", XCB_ATOM_CARDINAL, 424242);
    EXPECT_TRUE(waitFor([&] { return workspace.applicationOwning(byProcess).has_value(); }));
    EXPECT_EQ(workspace.applicationOwning(byProcess), (RunningApplication{"ProcessApp", "ProcessApp"}));
}

// The server tells which client made a window (a reader of the clipboard asks with it), whatever the window says of
// itself: a toolkit's hidden selection window says nothing, and any window may name another's process. Two
// connections of one process are two clients; one that has gone is none.
TEST_F(X11WorkspaceTest, AWindowsClientIsTheConnectionThatMadeIt) {
    const xcb_window_t active = client.window(true);
    client.setNumber(active, "_NET_WM_PID", XCB_ATOM_CARDINAL, 424242);
    client.activate(active);
    ASSERT_TRUE(waitFor([&] { return workspace.frontmostProcess() == 424242; }));
    const std::optional<ClientId> front = workspace.frontmostClient();
    ASSERT_TRUE(front);
    EXPECT_EQ(workspace.clientOwning(active), front);
    EXPECT_EQ(workspace.clientOwning(client.window()), front);

    auto other = std::make_unique<OtherClient>();
    const xcb_window_t claiming = other->window();
    other->setNumber(claiming, "_NET_WM_PID", XCB_ATOM_CARDINAL, 424242);
    const std::optional<ClientId> otherClient = workspace.clientOwning(claiming);
    ASSERT_TRUE(otherClient);
    EXPECT_NE(otherClient, front);
    other.reset();
    EXPECT_TRUE(waitFor([&] { return !workspace.clientOwning(claiming); }));
    EXPECT_EQ(workspace.clientOwning(XCB_WINDOW_NONE), std::nullopt);
}

TEST_F(X11WorkspaceTest, TheFrontmostApplicationIsTheActiveWindows) {
    const xcb_window_t window = client.window(true);
    client.setText(window, "WM_CLASS", "STRING", std::string_view("exampleeditor\0ExampleEditor\0", 28));
    client.activate(window);
    const RunningApplication editor{"org.example.Editor", "Example Editor"};
    EXPECT_TRUE(waitFor([&] { return workspace.frontmostApplication() == editor; }));
    EXPECT_EQ(workspace.applicationName("org.example.Gtk"), "Gtk Example");
    EXPECT_EQ(workspace.applicationName("org.example.Missing"), std::nullopt);
}

TEST_F(X11WorkspaceTest, AFocusWatchIsToldWhenTheKeysReachTheProcessAndNoMoreOnceDropped) {
    constexpr std::uint32_t editor = 0x7ffffff0;
    constexpr std::uint32_t other = 0x7ffffff1;
    const xcb_window_t editorWindow = client.window(true);
    const xcb_window_t otherWindow = client.window(true);
    client.setNumber(editorWindow, "_NET_WM_PID", XCB_ATOM_CARDINAL, editor);
    client.setNumber(otherWindow, "_NET_WM_PID", XCB_ATOM_CARDINAL, other);
    client.activate(otherWindow);
    ASSERT_TRUE(waitFor([&] { return workspace.keyboardFocusProcess() == other; }));

    // Only the watch looks at the focus: the wait ends at the change it is told of.
    int told = 0;
    bool focused = false;
    auto watch = workspace.watchFocus(editor, [&] {
        ++told;
        focused = focused || workspace.keyboardFocusProcess() == editor;
    });
    client.activate(editorWindow);
    EXPECT_TRUE(waitFor([&] { return focused; }));

    watch.reset();
    const int toldBefore = told;
    client.activate(otherWindow);
    ASSERT_TRUE(waitFor([&] { return workspace.keyboardFocusProcess() == other; }));
    client.activate(editorWindow);
    ASSERT_TRUE(waitFor([&] { return workspace.keyboardFocusProcess() == editor; }));
    EXPECT_EQ(told, toldBefore);
}

}  // namespace
