#include "core/search/SelectionBarFocus.h"

#include <algorithm>

namespace vanto::SelectionBarFocus {

std::vector<SelectionBarControl> controls(bool hasSharedFormat, bool pastingIsOn) {
    std::vector<SelectionBarControl> result;
    if (hasSharedFormat) result.push_back(SelectionBarControl::format);
    result.push_back(SelectionBarControl::clear);
    if (pastingIsOn) result.push_back(SelectionBarControl::inOrder);
    result.push_back(SelectionBarControl::pasteAll);
    return result;
}

SelectionBarControl moved(SelectionBarControl current, int by, const std::vector<SelectionBarControl>& controls) {
    if (controls.empty()) return SelectionBarControl::pasteAll;
    auto found = std::find(controls.begin(), controls.end(), current);
    if (found == controls.end()) {
        bool hasPasteAll = std::find(controls.begin(), controls.end(), SelectionBarControl::pasteAll) != controls.end();
        return hasPasteAll ? SelectionBarControl::pasteAll : controls.back();
    }
    const long long n = static_cast<long long>(controls.size());
    const long long i = found - controls.begin();
    return controls[static_cast<std::size_t>(((i + by) % n + n) % n)];
}

}  // namespace vanto::SelectionBarFocus
