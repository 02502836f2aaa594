// Another application holding a global shortcut: grabs one X11 key code with one modifier mask on the root window,
// prints "held" (or "refused" when another client holds it already) and keeps the grab until its input closes.
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: hot_key_holder <x11 key code> <modifier mask>\n");
        return 2;
    }
    const auto keyCode = static_cast<xcb_keycode_t>(std::stoul(argv[1]));
    const auto modifiers = static_cast<std::uint16_t>(std::stoul(argv[2]));
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) return 1;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_generic_error_t* error = xcb_request_check(
        connection,
        xcb_grab_key_checked(connection, 0, root, modifiers, keyCode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    std::printf(error ? "refused\n" : "held\n");
    std::fflush(stdout);
    std::free(error);
    while (std::getchar() != EOF) {
    }
    xcb_disconnect(connection);
    return 0;
}
