#pragma once

#include "platform/PointerWatcher.h"
#include "platform/linux/XInputConnection.h"

#include <memory>

namespace vanto {

// XInput 2 raw button presses on the root window, on an X connection of its own: the server sends them whichever
// client the click goes to, grabs included. The window under the pointer comes from QueryPointer, which honours
// input shapes (a click on a panel's transparent shadow lands on the window below). Raw events are asked for only
// while watching. Main thread only.
class XInputPointerWatcher : public PointerWatcher {
public:
    XInputPointerWatcher();
    ~XInputPointerWatcher() override;
    XInputPointerWatcher(const XInputPointerWatcher&) = delete;
    XInputPointerWatcher& operator=(const XInputPointerWatcher&) = delete;

    void start(std::function<void(WindowId)> pressed) override;
    void stop() override;

private:
    bool open();
    void drain();

    std::unique_ptr<XInputConnection> m_connection;
    std::function<void(WindowId)> m_pressed;
};

}  // namespace vanto
