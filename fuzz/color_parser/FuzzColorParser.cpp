// Parses arbitrary text as a colour notation and as a bare hex number: no crash, channels stay in range, and
// every printed notation parses back.
#include "core/model/ColorValue.h"
#include "core/text/Utf8.h"

#include <cstdlib>
#include <string>

using namespace vanto;

namespace {
void check(const ColorValue& color) {
    for (double channel : {color.red, color.green, color.blue, color.alpha})
        if (!(channel >= 0 && channel <= 1)) std::abort();
    for (ColorFormat format : {ColorFormat::hex, ColorFormat::rgb, ColorFormat::hsl})
        if (!ColorValue::parse(color.string(format))) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = Utf8::repaired(std::string_view(reinterpret_cast<const char*>(data), size));
    if (auto color = ColorValue::parse(text)) check(*color);
    if (auto color = ColorValue::parseBareHex(text, size % 2 == 0)) check(*color);
    return 0;
}
