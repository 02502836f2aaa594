#pragma once

#include "core/support/Clock.h"

#include <string>
#include <vector>

namespace vanto {

// Measures one opening of the panel in parts: "412 ms: prepare 3, caret 380, model 2, view 9, show 14, after 4".
class OpeningTimer {
public:
    // Starts now; `clock` must outlive the timer.
    explicit OpeningTimer(const Clock& clock);

    // Ends a part: its whole milliseconds since the previous mark.
    void mark(const std::string& part);
    // The whole milliseconds from the start to the last mark, then the parts.
    std::string summary() const;

private:
    const Clock& m_clock;
    Seconds m_start;
    Seconds m_last;
    std::vector<std::string> m_parts;
};

}  // namespace vanto
