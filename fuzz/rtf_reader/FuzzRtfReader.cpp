// Reads the fuzz bytes as RTF from another application's copy. Besides not crashing, the text must be valid UTF-8.

#include "core/classify/RtfReader.h"
#include "core/text/Utf8.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view rtf(reinterpret_cast<const char*>(data), size);
    if (const auto text = vanto::RtfReader::plainText(rtf); text && !vanto::Utf8::isValid(*text)) std::abort();
    return 0;
}
