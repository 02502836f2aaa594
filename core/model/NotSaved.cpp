/*
 * Builds a placeholder's title by putting the formatted byte count into a localised pattern.
 */
#include "core/model/NotSaved.h"

#include "core/model/FileSize.h"
#include "core/support/Localization.h"

namespace vanto {

std::string NotSaved::title() const {
    return Localization::format(isImage ? "Image (%@)" : "Text (%@)", {FileSize::string(byteCount)});
}

}  // namespace vanto
