#pragma once

#include "platform/KeyInjection.h"

#include <deque>

struct _XDisplay;
struct xcb_connection_t;

namespace vanto {

// Keys through the XTest extension, on an X connection of its own. The keyboard state comes from the server: the
// keys held (xcb_query_keymap) read through the modifier mapping, and a keyboard grab that another client holds,
// found by trying one on the root window (released at once). Without a display nothing is held, no grab is found
// and nothing can be sent. Main thread only.
class X11KeyInjection : public KeyInjection {
public:
    // How many keystrokes are remembered for takeInjection().
    static constexpr std::size_t injectionLimit = 32;

    // `clock` stamps the injections and must outlive this object.
    explicit X11KeyInjection(Clock& clock);
    ~X11KeyInjection() override;
    X11KeyInjection(const X11KeyInjection&) = delete;
    X11KeyInjection& operator=(const X11KeyInjection&) = delete;

    std::uint64_t heldModifiers() override;
    bool isSecureInputEnabled() override;
    bool postKeystroke(std::uint32_t keyCode, std::uint64_t modifiers) override;
    std::optional<Injection> takeInjection(std::uint32_t keyCode, Seconds since) override;

private:
    Clock& m_clock;
    _XDisplay* m_display = nullptr;
    xcb_connection_t* m_connection = nullptr;
    std::uint32_t m_root = 0;
    bool m_hasXTest = false;
    std::deque<Injection> m_injections;
};

}  // namespace vanto
