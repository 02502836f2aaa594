#pragma once

namespace vanto {

// The system's alert sound, for a request the panel refuses. The GUI hands in the real one (SystemBeeper); tests
// count the beeps.
class Beeper {
public:
    virtual ~Beeper() = default;
    virtual void beep() = 0;
};

}  // namespace vanto
