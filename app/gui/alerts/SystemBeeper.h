#pragma once

#include "app/base/popover/Beeper.h"

namespace vanto {

// The X11 bell, rung through Qt Widgets.
class SystemBeeper : public Beeper {
public:
    void beep() override;
};

}  // namespace vanto
