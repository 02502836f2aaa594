#pragma once

namespace vanto {

// Which text of an item a search hit matched; the row says so.
enum class MatchReason { title, content, textInImage };

}  // namespace vanto
