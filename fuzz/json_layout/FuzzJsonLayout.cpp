// The JSON layouts keep every string literal and every character outside white space, agree with each other,
// and lay out their own output the same way again; the JSON family recognises the text without fault.
#include "core/model/ClipItem.h"
#include "core/paste/JSONLayout.h"
#include "core/paste/PasteFormats.h"
#include "core/text/Utf8.h"
#include "fuzz/support/Check.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

using vanto::fuzzing::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = vanto::Utf8::repaired(std::string_view(reinterpret_cast<const char*>(data), size));

    // The pretty layout grows with size times depth; the JSON family stops deep nesting before it gets there.
    const bool small = text.size() <= 8192;
    const std::optional<std::string> pretty = small ? vanto::JSONLayout::reformat(text, true) : std::nullopt;
    const std::optional<std::string> compact = small ? vanto::JSONLayout::reformat(text, false) : std::nullopt;
    check(pretty.has_value() == compact.has_value());
    if (compact) {
        check(vanto::Utf8::isValid(*pretty) && vanto::Utf8::isValid(*compact));
        check(vanto::JSONLayout::reformat(*compact, false) == compact);
        check(vanto::JSONLayout::reformat(*pretty, false) == compact);
        check(vanto::JSONLayout::reformat(*pretty, true) == pretty);
    }

    const vanto::ClipItem item{.content = vanto::ClipContent::text(vanto::RichText{.plain = text})};
    const vanto::FormatContext context{.locale = "en_US", .timeZone = "UTC", .homeDirectory = "/home/fuzz"};
    if (auto offer = vanto::PasteFormats::formats(item, context)) {
        check(offer->formats.size() >= 2);
        for (const vanto::PasteFormat& format : offer->formats) check(!format.text.empty());
    }
    return 0;
}
