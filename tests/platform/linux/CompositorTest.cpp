#include "platform/linux/LinuxDesktopPreferences.h"
#include "platform/linux/X11InputShape.h"

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <gtest/gtest.h>
#include <QApplication>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <memory>
#include <vector>

using namespace vanto;

namespace {

class CompositorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "test_platform_compositor";
        static char* argv[] = {name, nullptr};
        static QApplication application(argc, argv);
    }
    void SetUp() override { m_connection = xcb_connect(nullptr, nullptr); }
    void TearDown() override { xcb_disconnect(m_connection); }

    xcb_atom_t atom(const char* name) {
        auto* reply =
            xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, strlen(name), name), nullptr);
        const xcb_atom_t found = reply->atom;
        std::free(reply);
        return found;
    }

    xcb_connection_t* m_connection = nullptr;
};

TEST_F(CompositorTest, TransparencyFollowsTheCompositingManager) {
    LinuxDesktopPreferences preferences;
    // The test display runs a window manager that does not composite.
    ASSERT_TRUE(preferences.reducedTransparency());
    QSignalSpy changed(&preferences, &DesktopPreferences::reducedTransparencyChanged);

    // A compositor announces itself by owning the selection of its screen.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    const xcb_window_t owner = xcb_generate_id(m_connection);
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, owner, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_set_selection_owner(m_connection, owner, atom("_NET_WM_CM_S0"), XCB_CURRENT_TIME);
    xcb_flush(m_connection);
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_FALSE(preferences.reducedTransparency());

    // It goes away.
    xcb_destroy_window(m_connection, owner);
    xcb_flush(m_connection);
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_TRUE(preferences.reducedTransparency());
}

TEST_F(CompositorTest, InputShapeLimitsWhereAWindowTakesClicks) {
    QWidget window;
    window.resize(120, 80);
    window.show();
    ASSERT_TRUE(window.windowHandle());
    const auto id = static_cast<xcb_window_t>(window.winId());
    const auto inputRectangles = [&] {
        // A round trip on Qt's connection, so that the server has applied the shape before we ask.
        xcb_connection_t* qt = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
        std::free(xcb_get_input_focus_reply(qt, xcb_get_input_focus(qt), nullptr));
        auto* reply = xcb_shape_get_rectangles_reply(
            m_connection, xcb_shape_get_rectangles(m_connection, id, XCB_SHAPE_SK_INPUT), nullptr);
        std::vector<QRect> rects;
        if (!reply) return rects;
        const xcb_rectangle_t* data = xcb_shape_get_rectangles_rectangles(reply);
        for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(reply); ++i)
            rects.emplace_back(data[i].x, data[i].y, data[i].width, data[i].height);
        std::free(reply);
        return rects;
    };

    X11InputShape shape;
    shape.set(*window.windowHandle(), QRegion(10, 12, 50, 30));
    EXPECT_EQ(inputRectangles(), std::vector{QRect(10, 12, 50, 30)});
    // An empty region gives the whole window back.
    shape.set(*window.windowHandle(), {});
    EXPECT_EQ(inputRectangles(), std::vector{QRect(0, 0, 120, 80)});
}

}  // namespace
