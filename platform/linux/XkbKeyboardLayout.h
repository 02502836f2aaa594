#pragma once

#include "platform/KeyboardLayout.h"

#include <cstdint>
#include <optional>

struct xcb_connection_t;
struct xkb_context;

namespace vanto {

// The current layout of the X11 core keyboard through xkbcommon, on a connection of its own to the display named
// by DISPLAY. The keymap and the active group are read afresh on every call, so a layout switch applies at once.
// Without a display every key gets its fallback name.
class XkbKeyboardLayout : public KeyboardLayout {
public:
    XkbKeyboardLayout();
    ~XkbKeyboardLayout() override;
    XkbKeyboardLayout(const XkbKeyboardLayout&) = delete;
    XkbKeyboardLayout& operator=(const XkbKeyboardLayout&) = delete;

    std::string character(std::uint32_t keyCode, bool withCommand) override;
    std::uint32_t keyCode(std::string_view character, std::uint32_t fallback, bool withCommand) override;

private:
    class Snapshot;
    std::optional<Snapshot> currentLayout() const;

    xcb_connection_t* m_connection = nullptr;
    xkb_context* m_context = nullptr;
    std::int32_t m_deviceId = -1;
};

}  // namespace vanto
