#include "X11Session.h"

#include "platform/linux/XkbKeyboardLayout.h"

#include <gtest/gtest.h>

// Last: Xlib defines macros that clash with other headers.
#include <X11/XKBlib.h>

using namespace vanto;

namespace {

// Locks the core keyboard to a layout group, as a layout switch in the desktop does.
void lockGroup(unsigned int group) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(XkbLockGroup(display, XkbUseCoreKbd, group));
    XSync(display, False);
    XCloseDisplay(display);
}

// Each test sets the layouts it needs; the display's own layout comes back afterwards.
class XkbKeyboardLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        QProcess query;
        query.start("setxkbmap", {"-query"});
        ASSERT_TRUE(query.waitForFinished());
        for (const QString& line : QString::fromUtf8(query.readAllStandardOutput()).split('\n'))
            if (line.startsWith("layout:")) m_originalLayout = line.mid(7).trimmed();
        ASSERT_FALSE(m_originalLayout.isEmpty());
    }
    void TearDown() override { setLayouts(m_originalLayout); }

    static void setLayouts(const QString& layouts) {
        ASSERT_EQ(QProcess::execute("setxkbmap", {"-layout", layouts}), 0);
    }

private:
    QString m_originalLayout;
};

}  // namespace

TEST_F(XkbKeyboardLayoutTest, TranslatesKeyCodesOfTheUsLayoutBothWays) {
    setLayouts("us");
    XkbKeyboardLayout layout;
    EXPECT_EQ(layout.character(9, false), "v");
    EXPECT_EQ(layout.character(9, true), "v");  // Ctrl does not make it a control character
    EXPECT_EQ(layout.character(0, false), "a");
    EXPECT_EQ(layout.character(49, false), " ");
    EXPECT_EQ(layout.character(36, false), "\r");
    EXPECT_EQ(layout.character(63, false), "?");   // Function has no X11 key
    EXPECT_EQ(layout.character(122, false), "?");  // F1 types nothing
    EXPECT_EQ(layout.keyCode("v", 0, true), 9u);
    EXPECT_EQ(layout.keyCode("V", 0, false), 9u);
    EXPECT_EQ(layout.keyCode("ж", 9, true), 9u);
}

TEST_F(XkbKeyboardLayoutTest, FollowsTheActiveGroupOfTheCurrentKeymap) {
    setLayouts("us,de");
    XkbKeyboardLayout layout;
    lockGroup(1);
    EXPECT_EQ(layout.character(6, false), "y");  // the key left of X types Y on a German layout
    EXPECT_EQ(layout.keyCode("z", 0, false), 16u);
    lockGroup(0);
    EXPECT_EQ(layout.character(6, false), "z");
}
