// Reads the fuzz bytes as RTF from another application's copy. Besides not crashing, the text must be valid UTF-8,
// the styled runs must hold the same text, and writing the runs and reading them again must give the same runs.

#include "core/classify/RtfReader.h"
#include "core/classify/RtfWriter.h"
#include "core/text/Utf8.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vanto;
    const std::string_view rtf(reinterpret_cast<const char*>(data), size);
    const auto text = RtfReader::plainText(rtf);
    if (text && !Utf8::isValid(*text)) std::abort();
    const auto runs = RtfReader::styledRuns(rtf);
    if (runs.has_value() != text.has_value()) std::abort();
    if (!runs) return 0;
    std::string joined;
    for (const RtfReader::StyledRun& run : *runs) {
        if (run.text.empty() || (run.style.link && run.style.link->find('"') != std::string::npos)) std::abort();
        joined += run.text;
    }
    if (joined != *text) std::abort();
    if (RtfReader::styledRuns(RtfWriter::document(*runs, {"Sans", 11})) != runs) std::abort();
    return 0;
}
