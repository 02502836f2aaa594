#pragma once

namespace vanto {

// The system's alert sound, for a request the panel refuses. Tests count the beeps through a subclass.
class Beeper {
public:
    virtual ~Beeper() = default;
    virtual void beep();
};

}  // namespace vanto
