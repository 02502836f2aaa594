#pragma once

#include "core/text/TextBudget.h"

#include <QString>

#include <string_view>

namespace vanto {

// What a label may lay out of an item's text: more than the widest row shows on its five lines (about 1,600 pixels
// of text), in any script, and little enough that laying it out stays a matter of milliseconds.
inline constexpr TextBudget labelBudget{.bytes = 1024, .characters = 512, .joinedEmoji = 64};

// Item text as a view hands it to Qt: cut to the budget ("…" marks a cut) before it becomes a QString, so that no
// layout, elision or measurement ever sees more.
inline QString shownText(std::string_view text, const TextBudget& budget = labelBudget) {
    return QString::fromStdString(budget.shown(text));
}

}  // namespace vanto
