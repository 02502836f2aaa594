#pragma once

#include <string>
#include <vector>

class QWidget;

namespace vanto::testing {

// The texts shown under `root` that do not fit where they are drawn, one description each: a text cut by an
// ancestor's edge (a scroll area's viewport may scroll rows above and below out of sight, never cut a text's side), a
// one-line text narrower than its line, a wrapped text lower than its lines, a button or picker narrower than its
// title, and the panel's own views past their shapes. Texts cut on purpose (eliding lines, list items) are left alone.
std::vector<std::string> clippedTexts(QWidget& root);

}  // namespace vanto::testing
