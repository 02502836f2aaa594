#pragma once

#include "platform/TextAccessibility.h"

namespace vanto {

// The caret through AT-SPI 2, where the desktop's accessibility bus already runs (it is never started here): the
// focused element of the process's application, its text's selection or caret offset and their extents in screen
// coordinates, and the extents of the element and of its top-level window. Every D-Bus call waits at most for what
// is left of its limit.
class AtspiTextAccessibility : public TextAccessibility {
public:
    std::unique_ptr<Element> focusedElement(std::int64_t pid, Limit limit) override;
};

}  // namespace vanto
