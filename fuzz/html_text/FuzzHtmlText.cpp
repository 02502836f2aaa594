// Reads the fuzz bytes as HTML that another application copied without a plain-text form (UTF-8, or UTF-16 after
// a byte-order mark). Besides not crashing, the text must be valid UTF-8.
#include "app/base/capture/HtmlText.h"
#include "core/text/Utf8.h"
#include "fuzz/support/OffscreenApplication.h"

#include <cstdint>
#include <cstdlib>

using namespace vanto;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzing::makeOffscreenApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!Utf8::isValid(HtmlText::plainText(Bytes(data, data + size)))) std::abort();
    return 0;
}
