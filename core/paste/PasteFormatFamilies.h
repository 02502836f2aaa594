#pragma once

#include "core/model/ColorValue.h"
#include "core/paste/FormatContext.h"
#include "core/paste/PasteFormat.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vanto::PasteFormats {

// The renderings of each family before duplicates and empty texts are dropped. The optional ones answer none
// when the text is not of that family.

std::vector<PasteFormat> colorFormats(const ColorValue& color);
std::vector<PasteFormat> linkFormats(std::string_view link);
std::optional<std::vector<PasteFormat>> jsonFormats(std::string_view trimmed);
std::optional<std::vector<PasteFormat>> timestampFormats(std::string_view trimmed, const FormatContext& context);
// `label` names the first rendering ("Path" for text, "File" for a file item), already localised.
std::optional<std::vector<PasteFormat>> pathFormats(std::string_view path, const std::string& label,
                                                    const FormatContext& context);
std::optional<std::vector<PasteFormat>> dateFormats(std::string_view trimmed, const FormatContext& context);

}  // namespace vanto::PasteFormats
