#pragma once

#include <cstdint>

namespace vanto::ClipboardChange {

// Somebody else wrote to the clipboard after our last write: the counts differ. A recorded count of -1 (nothing
// written yet) always counts as a foreign write.
inline bool someoneCopied(std::int64_t currentCount, std::int64_t lastWriteCount) {
    return currentCount != lastWriteCount;
}

}  // namespace vanto::ClipboardChange
